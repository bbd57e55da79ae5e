// The program's controllers as its start-up wires them: SDL's virtual controller on the real
// splash and device window. A push on the splash starts nothing behind it, PLAY leaves the
// game not running, and the device hears a controller only while its window has the keyboard.
#include "DeviceWindowFixture.h"

#include "app/PadRouting.h"
#include "app/Startup.h"

#include <SDL.h>

namespace quillfin::app::testing {
namespace {

class PadRoutingTest : public DeviceWindowFixture {
protected:
    PadRoutingTest()
    {
        // Only the virtual controller: whatever the machine has plugged in stays out of it.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        pads.setDeviceHasKeyboard([this] { return deviceHasKeyboard; });
    }
    ~PadRoutingTest() override
    {
        if (joystick_) {
            SDL_JoystickClose(joystick_);
            SDL_JoystickDetachVirtual(deviceIndex_);
        }
    }
    void plugIn()
    {
        std::string error;
        ASSERT_TRUE(pads.gamepad().start(&error)) << error;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(deviceIndex_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        pads.gamepad().update();
        ASSERT_EQ(pads.gamepad().controllerCount(), 1);
    }
    void button(SDL_GameControllerButton b, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
        pads.gamepad().update();
    }
    void click(SDL_GameControllerButton b)
    {
        button(b, true);
        button(b, false);
    }
    const game::GameState& state() { return window->device().state(); }

    Startup startup{*window};
    bool deviceHasKeyboard = true;
    PadRouting pads{*window, startup.splash()};

private:
    int deviceIndex_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(PadRoutingTest, APushOnTheSplashStartsNothingAndPlayLeavesTheGameNotRunning)
{
    plugIn();
    ASSERT_FALSE(startup.splash().isRetired());
    EXPECT_EQ(pads.place(), PadRouting::Place::Splash);
    const std::string allSegments = window->device().lcd().describeLit();

    click(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    click(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    click(SDL_CONTROLLER_BUTTON_X);
    click(SDL_CONTROLLER_BUTTON_Y);
    time.advance(2000);
    EXPECT_EQ(state().Mode, 3) << "no game, no clock behind the splash";
    EXPECT_EQ(window->device().lcd().describeLit(), allSegments);

    // Held on the splash, still held after PLAY: no press for the device either.
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    click(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(startup.splash().isRetired()) << "A is PLAY";
    time.advance(2000);
    EXPECT_EQ(state().Mode, 3) << "the game is not running after PLAY";
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(state().Mode, 3);

    // Another window has the keyboard: the device hears nothing.
    deviceHasKeyboard = false;
    click(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(state().Mode, 3);
    deviceHasKeyboard = true;
    click(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(state().Mode, 2) << "the device window's own controller starts game B";
}

}  // namespace
}  // namespace quillfin::app::testing
