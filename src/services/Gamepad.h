// Gamepad: game controllers through SDL as left and right key presses, on the GUI thread.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFileSystemWatcher;

namespace quillfin::services {

// Game controllers through SDL's game-controller layer: the d-pad or the left stick pushed
// left or right is a left or right key, pressed when it goes over and released when it comes
// back, however many controllers are plugged in. The face buttons are the device's buttons
// and PLAY (X: TIME, Y: ACL, A: PLAY) and Start is the menu, held while any controller holds them. Runs on the GUI thread and reads nothing
// while no controller is there: plugging one in shows up in /dev/input, which is watched for
// changes; an open controller wakes the loop through its device node, and only one without a
// node (a virtual one) is asked for its state on a timer.
class Gamepad : public QObject {
public:
    enum class Direction { Left, Right };
    using KeyHandler = std::function<void(Direction, bool pressed)>;
    enum class Button { Time, Acl, Play, Menu };
    static constexpr int kButtonCount = 4;
    using ButtonHandler = std::function<void(Button, bool pressed)>;

    // A stick counts as pushed beyond this much of its travel, and as back below the lower
    // mark: a stick resting near the threshold does not chatter.
    static constexpr int kStickPressed = 16384;
    static constexpr int kStickReleased = 8192;
    // How often a controller without a device node is read.
    static constexpr int kPollMs = 10;

    explicit Gamepad(KeyHandler handler, QObject* parent = nullptr);
    // Where presses and releases of the buttons go; none unless set.
    void setButtonHandler(ButtonHandler handler) { buttonHandler_ = std::move(handler); }
    ~Gamepad() override;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Starts SDL's controller layer, opens the controllers already plugged in and watches
    // for more. False, with the reason, when SDL refuses; the program goes on without them.
    bool start(std::string* error = nullptr);

    // Takes in what happened since the last call: controllers plugged in or pulled out, and
    // the d-pads and sticks of those open; hands every change of direction to the handler.
    void update();

    int controllerCount() const { return static_cast<int>(controllers_.size()); }
    // Whether a timer reads some controller; false while none is open.
    bool polling() const { return poll_.isActive(); }

private:
    struct Controller;

    void open(int deviceIndex);
    void close(int instanceId);
    void readDirections();
    void deliver(bool left, bool right);
    void hotplugSoon();
    void reschedulePolling();

    KeyHandler handler_;
    ButtonHandler buttonHandler_;
    bool heldButtons_[kButtonCount] = {};
    bool started_ = false;
    std::vector<std::unique_ptr<Controller>> controllers_;
    bool heldLeft_ = false;
    bool heldRight_ = false;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer poll_;
    QTimer hotplug_;
    int hotplugStep_ = 0;
};

}  // namespace quillfin::services
