// Gamepad: game controllers through SDL as left and right key presses, on the GUI thread.
#pragma once

#include "policy/PadRule.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFileSystemWatcher;

namespace quillfin::services {

// Game controllers through SDL's game-controller layer, as plumbing for the shared rule
// (policy::PadRule): each controller's left stick, d-pad and face buttons are read and handed
// to the rule, which says what they press and release, and where. Runs on the GUI thread and
// reads nothing while no controller is there: plugging one in shows up in /dev/input, which is
// watched for changes; an open controller wakes the loop through its device node, and only one
// without a node (a virtual one) is asked for its state on a timer.
class Gamepad : public QObject {
public:
    using Place = policy::PadRule::Place;
    using Edge = policy::PadRule::Edge;
    // Where the controller's presses go now, asked at every change.
    using PlaceQuery = std::function<Place()>;
    using EdgeHandler = std::function<void(const Edge&)>;

    // How often a controller without a device node is read.
    static constexpr int kPollMs = 10;

    Gamepad(PlaceQuery place, EdgeHandler handler, QObject* parent = nullptr);
    ~Gamepad() override;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Starts SDL's controller layer, opens the controllers already plugged in and watches
    // for more. False, with the reason, when SDL refuses; the program goes on without them.
    bool start(std::string* error = nullptr);

    // Takes in what happened since the last call: controllers plugged in or pulled out, and
    // the sticks and buttons of those open; hands every press and release to the handler.
    void update();

    int controllerCount() const { return static_cast<int>(controllers_.size()); }
    // Whether a timer reads some controller; false while none is open.
    bool polling() const { return poll_.isActive(); }

private:
    struct Controller;

    void open(int deviceIndex);
    void close(int instanceId);
    void readPads();
    void hotplugSoon();
    void reschedulePolling();

    PlaceQuery place_;
    EdgeHandler handler_;
    policy::PadRule rule_;
    bool started_ = false;
    std::vector<std::unique_ptr<Controller>> controllers_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer poll_;
    QTimer hotplug_;
    int hotplugStep_ = 0;
};

}  // namespace quillfin::services
