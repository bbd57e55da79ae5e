// The shared face of the device window, as every frontend gets it: where the pointer's presses
// go, the capture until release, the drag, the key rule, the menu's shortcuts and the zoom.
#include "../core/DeviceFixture.h"

#include "face/DeviceFace.h"

#include <string>
#include <vector>

using namespace quillfin;
using namespace quillfin::testing;
using face::Button;
using face::KeyCode;
using face::PointerKind;
using E = lcd::Element;

namespace {

// Notes what the face asks of the window, in the words of the cases below.
class NotedFrontend final : public face::Frontend {
public:
    // Every request lands here in the order it is made, and the tests compare the whole list, so
    // an extra, missing or reordered request fails them. The list lives as long as the fixture; a
    // test that runs several rows clears it between them where the rows expect notes of their own.
    std::vector<std::string> calls;
    // The switches below are the window's answers to the face's questions. They start as a plain
    // window would have them: the face does its own dragging, the zoom is free, and neither full
    // screen, pause nor volume is offered.
    bool systemDrags = false;
    bool systemMoveStarts = true;
    // Starts at the largest zoom, so the window's room holds nothing back until a test lowers it.
    int limit = face::Placement::kMaxZoom;
    bool fixed = false;
    bool offersFullScreen = false;
    // Answers for the volume as well as the pause: volumeOffered returns this same flag, so a test
    // cannot offer one without the other.
    bool offersPause = false;
    bool held = false;

    void moveWindowBy(int dx, int dy) override
    {
        calls.push_back("move " + std::to_string(dx) + "," + std::to_string(dy));
    }
    bool windowSystemDrags() const override { return systemDrags; }
    bool startSystemMove() override
    {
        calls.push_back("system move");
        return systemMoveStarts;
    }
    void openMenu(bool atPointer) override { calls.push_back(atPointer ? "menu at pointer" : "menu at centre"); }
    void runMenuCommand(face::MenuCommand command) override
    {
        // The command is noted by its number, so the expected strings such as "command 6" depend
        // on the values of face::MenuCommand; renumbering them means changing the cases too.
        calls.push_back("command " + std::to_string(static_cast<int>(command)));
    }
    void zoomChanged(int zoom) override { calls.push_back("zoom " + std::to_string(zoom)); }
    void toggleMute() override { calls.push_back("mute"); }
    int zoomLimit() const override { return limit; }
    bool zoomFixed() const override { return fixed; }
    bool fullScreenOffered() const override { return offersFullScreen; }
    void toggleFullScreen() override { calls.push_back("full screen"); }
    bool pauseOffered() const override { return offersPause; }
    void togglePause() override { calls.push_back("pause"); }
    bool volumeOffered() const override { return offersPause; }
    void stepVolume(int delta) override { calls.push_back("volume " + std::to_string(delta)); }
    bool deviceHeld() const override { return held; }
};

class DeviceFaceTest : public DeviceTest {
protected:
    // Must stay declared before the face: members are built in the order of their declaration and
    // destroyed in reverse, so the frontend exists for the whole life of the face that is given
    // it.
    NotedFrontend frontend;
    face::DeviceFace face{device, frontend};

    // The middle of an element in window pixels at the face's zoom.
    std::pair<int, int> centre(E e) const
    {
        // The rectangle comes back already multiplied by the zoom, so presses aimed through here
        // hit the same element at each size without the test scaling anything.
        const lcd::Rect r = face.onWindow(lcd::rectOf(e));
        return {r.left + r.width / 2, r.top + r.height / 2};
    }
    // `held` is the state after the press and so includes the button just pressed; a test that
    // passes only that button says that no other one was down. All presses made through here come
    // from pointer 0.
    void press(E e, Button b = Button::Left, int held = face::kHeldLeft, PointerKind kind = PointerKind::Mouse)
    {
        const auto [x, y] = centre(e);
        face.press(0, x, y, b, held, kind);
    }
    // Here `held` is what remains down after the release. The default, nothing, is what ends the
    // capture of the pressed element.
    void release(E e, Button b = Button::Left, int held = face::kHeldNone, PointerKind kind = PointerKind::Mouse)
    {
        const auto [x, y] = centre(e);
        face.release(0, x, y, b, held, kind);
    }
};

// Asks only which element lies at a point, without pressing, so no row can disturb the next.
TEST_F(DeviceFaceTest, PressesGoToTheTopmostShownElement)
{
    const struct {
        const char* what;
        E at;
        std::optional<E> expected;
    } cases[] = {
        {"TIME", E::Puls_Time, E::Puls_Time},
        {"ACL", E::Puls_ACL, E::Puls_ACL},
        {"GAME A", E::Puls_Left, E::Puls_Left},
        {"the LCD's overlay lies over its segments", E::Im_Man2, E::Im_SchermoTop},
        {"the bare face", E::Puls_Alarm, E::Puls_Alarm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [x, y] = centre(c.at);
        EXPECT_EQ(face.elementAt(x, y), c.expected);
    }
    EXPECT_EQ(face.elementAt(5, 5), E::Im_Base);
    EXPECT_EQ(face.elementAt(-1, -1), std::nullopt) << "nothing is left of or above the face";

    // Checks the left edge to the pixel at zoom 3. TIME begins at 53 on the face, so at 159 in the
    // window: pixel 159 is still TIME, and 158, which falls in the face's column 52, already
    // belongs to the base. Rounding up instead of down would give TIME that pixel.
    face.setZoom(3);
    const lcd::Rect time = face.onWindow(lcd::rectOf(E::Puls_Time));
    EXPECT_EQ(time.left, 53 * 3);
    EXPECT_EQ(face.elementAt(time.left, time.top), E::Puls_Time);
    EXPECT_EQ(face.elementAt(time.left - 1, time.top), E::Im_Base);
}

// Each row: where the press and release go, with which button, and what the device shows of it.
TEST_F(DeviceFaceTest, PressAndReleaseReachTheButtonsHandlers)
{
    const struct {
        const char* what;
        E at;
        Button button;
        PointerKind kind;
        E watched;  // the pictured button held down (hidden) while pressed
        bool downWhileHeld;
    } cases[] = {
        {"TIME with the left button", E::Puls_Time, Button::Left, PointerKind::Mouse, E::Puls_Time, true},
        {"ACL with the left button", E::Puls_ACL, Button::Left, PointerKind::Mouse, E::Puls_ACL, true},
        {"ACL ignores the right button", E::Puls_ACL, Button::Right, PointerKind::Mouse, E::Puls_ACL, false},
        {"a finger on ACL is the left button", E::Puls_ACL, Button::Left, PointerKind::Touch, E::Puls_ACL, true},
        {"the mouse on GAME A does nothing", E::Puls_Left, Button::Left, PointerKind::Mouse, E::Puls_Left, false},
        {"a finger on GAME A is the left arrow", E::Puls_Left, Button::Left, PointerKind::Touch, E::Puls_Left, true},
        {"a finger on GAME B is the right arrow", E::Puls_Right, Button::Left, PointerKind::Touch, E::Puls_Right, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int held = c.button == Button::Right ? face::kHeldRight : face::kHeldLeft;
        press(c.at, c.button, held, c.kind);
        // A pictured button is hidden while it is held down, so "not lit" means pressed.
        EXPECT_EQ(!lit(c.watched), c.downWhileHeld);
        release(c.at, c.button, face::kHeldNone, c.kind);
        EXPECT_TRUE(lit(c.watched)) << "shown again after the release";
        const std::vector<std::string> menu{"menu at pointer"};
        EXPECT_EQ(frontend.calls, c.button == Button::Right ? menu : std::vector<std::string>{})
            << "only the right button's release opens the menu";
        // Without this the menu noted in the right button's row would be counted against the rows
        // after it.
        frontend.calls.clear();
        key(game::Key::Other);
    }
}

TEST_F(DeviceFaceTest, ThePressedElementKeepsThePointerUntilEveryButtonIsUp)
{
    press(E::Puls_Time);
    ASSERT_FALSE(lit(E::Puls_Time));
    // Moved off TIME, another button pressed and let go over ACL: all of it is still TIME's.
    const auto [ax, ay] = centre(E::Puls_ACL);
    // The result of move tells whether an element has the pointer captured: true here, although
    // the pointer is over ACL, and false further down once all buttons are up.
    EXPECT_TRUE(face.move(0, ax, ay, face::kHeldLeft));
    face.press(0, ax, ay, Button::Right, face::kHeldLeft | face::kHeldRight);
    // The left button is still in `held`, so this release must not end the capture. It opens the
    // menu, yet TIME stays down until the release that leaves nothing held.
    face.release(0, ax, ay, Button::Right, face::kHeldLeft);
    EXPECT_TRUE(lit(E::Puls_ACL)) << "ACL never took the press";
    EXPECT_FALSE(lit(E::Puls_Time));
    face.release(0, ax, ay, Button::Left, face::kHeldNone);
    EXPECT_TRUE(lit(E::Puls_Time)) << "the release over ACL lets go of TIME";
    EXPECT_FALSE(face.move(0, ax, ay, face::kHeldNone)) << "a free pointer only hovers";
    EXPECT_EQ(frontend.calls, std::vector<std::string>{"menu at pointer"}) << "the right release opens the menu";

    // A press with no other button held starts afresh, though the last release went elsewhere
    // (to a pop-up that took the pointer, say).
    press(E::Puls_Time);
    // No release came after the press on TIME. Since `held` names just the button now pressed, the
    // face can tell that the earlier press is over and gives the pointer to ACL instead of keeping
    // it with TIME.
    press(E::Puls_ACL);
    EXPECT_FALSE(lit(E::Puls_ACL)) << "ACL takes the new press";
}

// The drag is the pointer's distance from where it took hold. Pressed at 40,30 in the element and
// moved to 50,35, it asks for 5 down and then 10 across, as two separate moves. The numbers are
// the same at zoom 2, because the drag is counted in window pixels and not in those of the
// unscaled face.
TEST_F(DeviceFaceTest, TheFaceDragsTheWindowDownFirstThenAcross)
{
    const struct {
        int zoom;
        int held;
        bool systemDrags;
        std::vector<std::string> expected;
    } cases[] = {
        {1, face::kHeldLeft, false, {"move 0,5", "move 10,0"}},
        {2, face::kHeldLeft, false, {"move 0,5", "move 10,0"}},
        {1, face::kHeldRight, false, {}},
        {1, face::kHeldLeft, true, {"system move"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + (c.systemDrags ? ", the system drags" : ""));
        face.setZoom(c.zoom);
        // Cleared after the zoom is set, so that neither a note of that change nor the row before
        // is taken for part of the drag.
        frontend.calls.clear();
        frontend.systemDrags = c.systemDrags;
        const lcd::Rect r = face.onWindow(lcd::rectOf(E::Im_SchermoTop));
        const Button b = c.held == face::kHeldLeft ? Button::Left : Button::Right;
        face.press(0, r.left + 40, r.top + 30, b, c.held);
        EXPECT_EQ(face.DragX, 40);
        EXPECT_EQ(face.DragY, 30);
        // The pointer in window pixels, where the window still is.
        face.move(0, r.left + 50, r.top + 35, c.held);
        // The same move again, on purpose. The noted frontend never really moves a window, so the
        // pointer is still 10,5 away from its hold and the face asks for both moves once more. A
        // system move, by contrast, must not be asked for a second time.
        face.move(0, r.left + 50, r.top + 35, c.held);
        face.release(0, r.left + 50, r.top + 35, b, face::kHeldNone);
        // A copy, since the row is const, and also because a vector's own range must not be
        // inserted into itself; the second half is taken from the untouched row.
        std::vector<std::string> expected = c.expected;
        if (!c.systemDrags && !expected.empty())
            expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        // The right button drags nothing, but its release opens the menu here as it does anywhere
        // else on the face.
        if (b == Button::Right)
            expected.push_back("menu at pointer");
        EXPECT_EQ(frontend.calls, expected) << "a system move is asked for once per press";
    }
}

TEST_F(DeviceFaceTest, ALongTouchOnTheFaceOpensTheMenuAndEndsItsDrag)
{
    const auto [x, y] = centre(E::Im_Man2);
    // The middle of the fisherman is covered by the LCD's overlay, so this touch lands on the part
    // that drags the window. Pointer 7 shows that the long press is matched by the pointer's
    // number and not assumed to be 0.
    face.press(7, x, y, Button::Left, face::kHeldLeft, PointerKind::Touch);
    EXPECT_TRUE(face.longPressOpensMenu(7));
    face.longPressed(7);
    // Had the drag outlived the long press, this would add "move 0,20" and "move 20,0" to the
    // list. The release must not open a second menu either.
    face.move(7, x + 20, y + 20, face::kHeldLeft);
    face.release(7, x + 20, y + 20, Button::Left, face::kHeldNone, PointerKind::Touch);
    EXPECT_EQ(frontend.calls, std::vector<std::string>{"menu at pointer"});

    press(E::Puls_Time, Button::Left, face::kHeldLeft, PointerKind::Touch);
    EXPECT_FALSE(face.longPressOpensMenu(0)) << "only the face opens the menu";
}

// The key latch: one move per press of a held arrow, and any other key's release frees it.
TEST_F(DeviceFaceTest, HeldArrowMovesOnceMoreAfterAnotherKeysRelease)
{
    startGame(game::Key::Left);
    ASSERT_EQ(s.ManPos, 2);
    s.CanMove = true;
    // ManPos goes from 2 to 3 with Right and back to 2 with Left. Left then stays down through the
    // repeats, and ends at 1 only after the other key has come and gone.
    face.keyDown(KeyCode::Right, 0, false);
    EXPECT_EQ(s.ManPos, 3);
    face.keyUp(KeyCode::Right, false);
    face.keyDown(KeyCode::Left, 0, false);
    EXPECT_EQ(s.ManPos, 2);
    face.keyDown(KeyCode::Left, 0, true);
    // Some systems send a release with each repeat of a held key. If this one freed the latch, the
    // repeat after it would move the fisherman to 1 too early.
    face.keyUp(KeyCode::Left, true);
    face.keyDown(KeyCode::Left, 0, true);
    EXPECT_EQ(s.ManPos, 2) << "auto-repeat alone does not move again";
    face.keyDown(KeyCode::Other, 0, false);
    face.keyUp(KeyCode::Other, false);
    face.keyDown(KeyCode::Left, 0, true);
    EXPECT_EQ(s.ManPos, 1) << "the next repeat after another key's release moves one place more";
    EXPECT_FALSE(lit(E::Puls_Left)) << "GAME A stays down while held";

    // The window gets no release for a key let go while it lacks the keyboard, so losing the focus
    // has to do the release's work: raise the button and free the latch.
    face.focusLost();
    EXPECT_TRUE(lit(E::Puls_Left)) << "a key held when the window loses the keyboard comes up";
    EXPECT_FALSE(s.KeyLatch);
}

TEST_F(DeviceFaceTest, WindowKeysAndMenuShortcutsComeBeforeTheDevice)
{
    const struct {
        KeyCode key;
        int modifiers;
        bool autoRepeat;
        std::vector<std::string> expected;
    } cases[] = {
        {KeyCode::F1, 0, false, {"command 1"}},
        {KeyCode::F2, 0, false, {"command 2"}},
        {KeyCode::F3, 0, false, {"command 3"}},
        {KeyCode::F4, 0, false, {}},  // a greyed item's key is still the menu's
        {KeyCode::Escape, 0, false, {"command 6"}},
        {KeyCode::F1, face::kShift, false, {}},
        {KeyCode::MenuKey, 0, false, {"menu at centre"}},
        {KeyCode::F10, face::kShift, false, {"menu at centre"}},
        {KeyCode::F10, 0, false, {}},
        {KeyCode::M, face::kControl, false, {"mute"}},
        {KeyCode::M, face::kControl, true, {}},
        {KeyCode::Plus, face::kControl, false, {"zoom 2"}},
        {KeyCode::Equal, face::kControl | face::kShift, false, {"zoom 3"}},
        {KeyCode::Minus, face::kControl, false, {"zoom 2"}},
        {KeyCode::Zero, face::kControl, false, {"zoom 1"}},
        {KeyCode::Minus, face::kControl, false, {}},  // already the smallest
    };
    // The rows run on one face and their order matters: the zoom goes 1, 2, 3, 2, 1, and the last
    // Minus is silent only because the rows before it have brought the zoom back to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.key)) + " with " + std::to_string(c.modifiers));
        frontend.calls.clear();
        face.keyDown(c.key, c.modifiers, c.autoRepeat);
        EXPECT_EQ(frontend.calls, c.expected);
        // Mode is 3 until a game is started and 2 after Right starts one, which is how the tests
        // here tell whether an arrow reached the device.
        EXPECT_EQ(s.Mode, 3) << "no key here starts a game";
        face.keyUp(c.key, false);
    }
    // More presses than are needed, to show that the zoom stops at its maximum and neither passes
    // it nor wraps round.
    for (int i = 0; i < 6; ++i)
        face.keyDown(KeyCode::Plus, face::kControl, false);
    EXPECT_EQ(face.zoom(), face::Placement::kMaxZoom);
    face.keyDown(KeyCode::Right, 0, false);
    EXPECT_EQ(s.Mode, 2) << "the arrows still reach the device";
}

TEST_F(DeviceFaceTest, PauseAndVolumeKeysAreTheWindowsWhereItOffersThem)
{
    const struct {
        bool offered;
        KeyCode key;
        int modifiers;
        bool autoRepeat;
        std::vector<std::string> expected;
    } cases[] = {
        {true, KeyCode::P, 0, false, {"pause"}},
        {true, KeyCode::P, 0, true, {}},
        {true, KeyCode::P, face::kControl, false, {}},
        {true, KeyCode::Up, face::kControl, false, {"volume 1"}},
        {true, KeyCode::Down, face::kControl, true, {"volume -1"}},
        {true, KeyCode::Up, 0, false, {}},
        {false, KeyCode::P, 0, false, {}},
        {false, KeyCode::Up, face::kControl, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.key)) + " with " + std::to_string(c.modifiers));
        frontend.offersPause = c.offered;
        frontend.calls.clear();
        // Holding Ctrl with an arrow goes on stepping the volume, since each repeat counts, while
        // a repeated P is ignored; otherwise a held P would switch the pause on and off.
        face.keyDown(c.key, c.modifiers, c.autoRepeat);
        face.keyUp(c.key, false);
        EXPECT_EQ(frontend.calls, c.expected);
    }
}

TEST_F(DeviceFaceTest, AHeldDeviceHearsNoKeyAndNoPressButTheWindowKeysStillWork)
{
    frontend.offersPause = true;
    frontend.held = true;
    face.keyDown(KeyCode::Left, 0, false);
    face.keyUp(KeyCode::Left, false);
    EXPECT_EQ(s.Mode, 3) << "the arrow started no game";
    face.keyDown(KeyCode::T, 0, false);
    EXPECT_TRUE(lit(E::Puls_Time)) << "T held no TIME";
    face.keyUp(KeyCode::T, false);
    for (const E button : {E::Puls_ACL, E::Puls_Time}) {
        press(button);
        EXPECT_TRUE(lit(button)) << "the press went nowhere";
        release(button);
    }
    // Touch is used because the mouse does nothing on GAME A in any case; a finger there is the
    // left arrow and would start a game if the device were not held.
    press(E::Puls_Left, Button::Left, face::kHeldLeft, PointerKind::Touch);
    release(E::Puls_Left, Button::Left, face::kHeldNone, PointerKind::Touch);
    EXPECT_EQ(s.Mode, 3) << "the pictured GAME key started no game";
    face.keyDown(KeyCode::P, 0, false);
    face.keyDown(KeyCode::F1, 0, false);
    EXPECT_EQ(frontend.calls, (std::vector<std::string>{"pause", "command 1"}));

    frontend.held = false;
    // The same face hears the arrows again as soon as the device is let go, so nothing ignored in
    // the meantime may leave the key latch closed.
    face.keyDown(KeyCode::Right, 0, false);
    EXPECT_EQ(s.Mode, 2);
}

TEST_F(DeviceFaceTest, TAndAHoldTimeAndAclUntilTheirKeyComesUp)
{
    const struct {
        const char* what;
        KeyCode key;
        int modifiers;
        E watched;
        bool held;
    } cases[] = {
        {"T holds TIME", KeyCode::T, 0, E::Puls_Time, true},
        {"A holds ACL", KeyCode::A, 0, E::Puls_ACL, true},
        {"Shift does not matter", KeyCode::T, face::kShift, E::Puls_Time, true},
        {"Ctrl+T is no button", KeyCode::T, face::kControl, E::Puls_Time, false},
        {"Alt+A is no button", KeyCode::A, face::kAlt, E::Puls_ACL, false},
        {"Meta+A is no button", KeyCode::A, face::kMeta, E::Puls_ACL, false},
        {"M is no button", KeyCode::M, 0, E::Puls_Time, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        face.keyDown(c.key, c.modifiers, false);
        // A repeat must neither let go of the button nor count as a new press.
        face.keyDown(c.key, c.modifiers, true);
        EXPECT_EQ(!lit(c.watched), c.held);
        face.keyUp(c.key, true);
        EXPECT_EQ(!lit(c.watched), c.held) << "an auto-repeated release is no release";
        face.keyUp(c.key, false);
        EXPECT_TRUE(lit(c.watched)) << "up with its key";
        // The list is never cleared in this test, so it covers all rows up to here. For the M row
        // it also shows that M without Ctrl does not mute.
        EXPECT_TRUE(frontend.calls.empty());
    }

    // Held while the window loses the keyboard: up at once, and the later release is harmless.
    face.keyDown(KeyCode::A, 0, false);
    ASSERT_FALSE(lit(E::Puls_ACL));
    face.focusLost();
    EXPECT_TRUE(lit(E::Puls_ACL));
    face.keyUp(KeyCode::A, false);
    EXPECT_TRUE(lit(E::Puls_ACL));

    // Another input (a controller's button) holds the same buttons.
    face.holdButton(face::FaceButton::Time, true);
    EXPECT_FALSE(lit(E::Puls_Time));
    face.holdButton(face::FaceButton::Time, false);
    EXPECT_TRUE(lit(E::Puls_Time));
}

TEST_F(DeviceFaceTest, TheZoomKeysStopWhereTheWindowNoLongerFitsAndFullScreenIsTheWindows)
{
    frontend.limit = 2;
    face.keyDown(KeyCode::Plus, face::kControl, false);
    // The first Plus takes the zoom from 1 to 2, the limit; this one changes nothing and so must
    // not be announced, which is why a single "zoom 2" is expected.
    face.keyDown(KeyCode::Plus, face::kControl, false);
    EXPECT_EQ(face.zoom(), 2) << "growing stops at the room there is";
    EXPECT_EQ(frontend.calls, (std::vector<std::string>{"zoom 2"}));

    // Succeeds although the limit is 2: the limit holds back the growing keys, not a zoom that is
    // set directly.
    ASSERT_TRUE(face.setZoom(4));
    frontend.calls.clear();
    face.keyDown(KeyCode::Plus, face::kControl, false);
    // Simply lowering the zoom to the limit would make Plus shrink the window from 4 to 2. Minus
    // then goes one step, to 3, though that is still over the limit.
    EXPECT_EQ(face.zoom(), 4) << "a larger zoom already shown is kept";
    face.keyDown(KeyCode::Minus, face::kControl, false);
    EXPECT_EQ(face.zoom(), 3) << "shrinking is always allowed";

    frontend.fixed = true;
    frontend.calls.clear();
    for (const KeyCode k : {KeyCode::Plus, KeyCode::Minus, KeyCode::Zero})
        face.keyDown(k, face::kControl, false);
    EXPECT_EQ(face.zoom(), 3) << "while the screen decides the size";
    EXPECT_TRUE(frontend.calls.empty());

    face.keyDown(KeyCode::F11, 0, false);
    EXPECT_TRUE(frontend.calls.empty()) << "no full screen where the window offers none";
    frontend.offersFullScreen = true;
    // Three events and one call: the plain press counts, while its repeat and Shift+F11 do not.
    face.keyDown(KeyCode::F11, 0, false);
    face.keyDown(KeyCode::F11, 0, true);
    face.keyDown(KeyCode::F11, face::kShift, false);
    EXPECT_EQ(frontend.calls, (std::vector<std::string>{"full screen"})) << "once per press, bare F11 only";
}

TEST_F(DeviceFaceTest, OnlyTheFirstActivationTakesTheStartOn)
{
    int calls = 0;
    // This activation uses up the face's one chance, so the handler set afterwards is not called
    // by the next one. A window must therefore set its handler before it is first activated.
    face.FormActivate();  // before any handler: the first activation is spent all the same
    face.setFirstActivationHandler([&] { ++calls; });
    face.FormActivate();
    EXPECT_EQ(calls, 0);

    // A new face is needed because the fixture's has spent its first activation; the flag belongs
    // to each face, not to the device or frontend they share.
    face::DeviceFace other{device, frontend};
    other.setFirstActivationHandler([&] { ++calls; });
    ASSERT_TRUE(other.FirstActivation);
    for (int i = 0; i < 3; ++i)
        other.FormActivate();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(other.FirstActivation);
}

}  // namespace
