// A game controller drives the device through the arrow keys' own path: SDL's virtual
// controller, plugged in while the program runs, moved and pulled out again.
#include "DeviceWindowFixture.h"

#include "services/Gamepad.h"

#include <SDL.h>

namespace quillfin::app::testing {
namespace {

using lcd::Element;
using services::Gamepad;

// The tests set buttons and axes on SDL's virtual joystick, and pad.update() turns the changes
// into press and release edges. The callback given to pad writes each edge down as text and passes
// it to the window, which drives the device. A test can therefore check both what the controller
// reported and what the device made of it. Each test starts pad before plugging the controller in,
// and calls update() afterwards so that it is noticed.
class GamepadDrivesTheDevice : public DeviceWindowFixture {
protected:
    GamepadDrivesTheDevice()
    {
        // Only the virtual controller: whatever the machine has plugged in stays out of it.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    }

    // This body runs before the members are destroyed, so the joystick is closed and detached
    // while pad still exists. It does nothing if the test has already unplugged it.
    ~GamepadDrivesTheDevice() override { unplug(); }

    void plugIn()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With the full set of axes and buttons, the SDL_CONTROLLER_ constants can serve directly
        // as the joystick's own indices in dpad() and stick().
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex_, 0) << SDL_GetError();
        // The test needs its own handle, because the calls that set virtual buttons and axes take
        // an open joystick.
        joystick_ = SDL_JoystickOpen(deviceIndex_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }

    void unplug()
    {
        if (!joystick_)
            return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(deviceIndex_);
        // Cleared so that a second call, such as the destructor's after a test has unplugged,
        // returns at once.
        joystick_ = nullptr;
    }

    void dpad(SDL_GameControllerButton b, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
        // Setting the button only changes SDL's side; update() reads it now, so the caller can
        // check the device without waiting for a timer.
        pad.update();
    }

    void stick(Sint16 x)
    {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, x);
        pad.update();
    }

    // True while the left button looks raised: when it is pressed its picture is gone and the bare
    // face shows in its place.
    bool leftShown() { return !showsFace(screen(), rectOf(Element::Puls_Left)); }

    const game::GameState& state() { return window->device().state(); }

    // Where the presses go: the device, as though its window had the keyboard.
    Gamepad::Place place = Gamepad::Place::Device;
    std::vector<std::string> seen;     // the directions' presses and releases
    std::vector<std::string> buttons;  // the buttons'
    // Declared after place, seen and buttons, which its callbacks use, so it is built after them
    // and destroyed before them.
    Gamepad pad{[this] { return place; },
                [this](const Gamepad::Edge& e) {
                    using A = policy::PadRule::Action;
                    // Indexed by the action's numeric value, so the order must match
                    // PadRule::Action, and a new action needs a name here.
                    const char* names[] = {"left", "right", "time", "acl", "play", "menu"};
                    const std::string text =
                        std::string(names[static_cast<int>(e.action)]) + (e.pressed ? " down" : " up");
                    // Directions go the way of the arrow keys and are listed apart from the
                    // buttons, so each test can compare one list alone.
                    if (e.action == A::Left || e.action == A::Right) {
                        seen.push_back(text);
                        window->controllerKey(e.action == A::Left ? game::Key::Left : game::Key::Right, e.pressed);
                        return;
                    }
                    // All other actions are written down, but only TIME and ACL go on to the
                    // window; play and menu end here.
                    buttons.push_back(text);
                    if (e.action == A::Time)
                        window->controllerButton(face::FaceButton::Time, e.pressed);
                    else if (e.action == A::Acl)
                        window->controllerButton(face::FaceButton::Acl, e.pressed);
                }};

private:
    int deviceIndex_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadDrivesTheDevice, NothingIsReadUntilAControllerIsPluggedIn)
{
    std::string error;
    ASSERT_TRUE(pad.start(&error)) << error;
    EXPECT_EQ(pad.controllerCount(), 0);
    EXPECT_FALSE(pad.polling()) << "no timer while there is nothing to read";

    plugIn();
    pad.update();
    EXPECT_EQ(pad.controllerCount(), 1) << "plugged in while running";
    EXPECT_TRUE(pad.polling()) << "a controller without a device node is read on a timer";

    unplug();
    pad.update();
    EXPECT_EQ(pad.controllerCount(), 0);
    EXPECT_FALSE(pad.polling());
}

TEST_F(GamepadDrivesTheDevice, DpadStartsAGameAndMovesOnePlacePerPress)
{
    ASSERT_TRUE(pad.start());
    plugIn();
    pad.update();

    dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(state().Mode, 1) << "left starts game A, as the left arrow does";
    EXPECT_FALSE(leftShown()) << "GAME A looks pressed while held";
    dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_TRUE(leftShown());
    EXPECT_FALSE(state().KeyLatch);

    time.advance(1100);  // the fisherman is out, at the middle place
    ASSERT_TRUE(state().CanMove);
    ASSERT_EQ(state().ManPos, 2);

    dpad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(state().ManPos, 3);
    // Reading a button that is still held gives no new edge, so the fisherman stays at 3.
    for (int i = 0; i < 5; ++i)
        pad.update();
    dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);  // right still held
    EXPECT_EQ(state().ManPos, 3) << "one move per press, as with the keys";
    // Both directions are let go before the next press. Only this fresh left moves him from 3 to
    // 2, while the one made with right still held is in the list but moved nothing.
    dpad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(state().ManPos, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"left down", "left up", "right down", "left down", "right up", "left up",
                                              "left down"}));
}

TEST_F(GamepadDrivesTheDevice, StickPressesPastItsMarkAndReleasesBelowTheLowerOne)
{
    ASSERT_TRUE(pad.start());
    plugIn();
    pad.update();
    dpad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    dpad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    ASSERT_EQ(state().Mode, 2);
    time.advance(1100);
    ASSERT_EQ(state().ManPos, 2);
    // Drops the d-pad edges that started the game, so the list at the end holds the stick's alone.
    seen.clear();

    using policy::PadRule;
    // Left is negative. This stops 1000 short of the pressing mark, and the next call goes 1000
    // past it.
    stick(-(PadRule::kStickPressed - 1000));
    EXPECT_EQ(state().ManPos, 2) << "not far enough";
    stick(-PadRule::kStickPressed - 1000);
    EXPECT_EQ(state().ManPos, 1);
    // Back inside the pressing mark but not yet below the releasing one, so left still counts as
    // held and passing the outer mark again is no new press.
    stick(-(PadRule::kStickReleased + 1000));
    stick(-PadRule::kStickPressed - 1000);
    EXPECT_EQ(state().ManPos, 1) << "still held between the marks: no second press";
    stick(0);
    stick(32767);
    EXPECT_EQ(state().ManPos, 2);
    // One reading yields two edges. The release has to come first, since a left press with right
    // still held would move nothing.
    stick(-32768);  // swung across: right lets go before left presses
    EXPECT_EQ(state().ManPos, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"left down", "left up", "right down", "right up", "left down"}));
}

TEST_F(GamepadDrivesTheDevice, PullingOutAHeldControllerReleasesItsKey)
{
    ASSERT_TRUE(pad.start());
    plugIn();
    pad.update();
    dpad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    ASSERT_FALSE(leftShown());
    // Pulled out with left still down, so no release ever comes from the controller. The next
    // update has to supply it, or the key would stay latched.
    unplug();
    pad.update();
    EXPECT_TRUE(leftShown());
    EXPECT_FALSE(state().KeyLatch);
    EXPECT_EQ(seen, (std::vector<std::string>{"left down", "left up"}));
}

// The face buttons: X holds TIME and Y holds ACL as their keys do; Start is handed on (the
// menu) and A too where it is PLAY, once per press.
TEST_F(GamepadDrivesTheDevice, FaceButtonsHoldTimeAndAclAndHandOnPlayAndTheMenu)
{
    std::string error;
    ASSERT_TRUE(pad.start(&error)) << error;
    plugIn();
    pad.update();

    dpad(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_TRUE(showsFace(screen(), rectOf(Element::Puls_Time))) << "TIME is not held down";
    pad.update();
    dpad(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_EQ(state().Mode, 0) << "TIME leads to the clock";

    dpad(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(showsFace(screen(), QRect(174, 70, 265, 185))) << "the LCD is not blank while ACL is held";
    dpad(SDL_CONTROLLER_BUTTON_Y, false);
    EXPECT_EQ(state().Mode, 3) << "ACL leads to the all-segments screen";

    dpad(SDL_CONTROLLER_BUTTON_A, true);  // PLAY is the splash's: nothing on the device
    dpad(SDL_CONTROLLER_BUTTON_A, false);
    dpad(SDL_CONTROLLER_BUTTON_START, true);
    dpad(SDL_CONTROLLER_BUTTON_START, false);
    // pad asks for the place through its callback, so the change applies from the next press
    // without a restart. The A press before it left no entry, and the list holds "play down" just
    // once.
    place = Gamepad::Place::Splash;
    dpad(SDL_CONTROLLER_BUTTON_A, true);
    dpad(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(buttons, (std::vector<std::string>{"time down", "time up", "acl down", "acl up", "menu down", "menu up",
                                                 "play down", "play up"}));
}

}  // namespace
}  // namespace quillfin::app::testing
