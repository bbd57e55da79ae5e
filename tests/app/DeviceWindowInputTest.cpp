// How the device window takes the mouse, the keys and activation, and how it drives timers.
#include "DeviceWindowFixture.h"
#include "EventLoopWait.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMoveEvent>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <optional>

namespace quillfin::app::testing {
namespace {

using lcd::Element;

class DeviceWindowInput : public DeviceWindowFixture {
protected:
    // Needed by tests that depend on a real place on the screen, such as where a menu opens. The
    // ASSERT leaves this helper alone, not the calling test.
    void showAt(QPoint p)
    {
        window->move(p);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    // Builds the event by hand so that it can be marked as an auto-repeat. It carries no
    // modifiers; tests that need Ctrl or Shift use QTest or their own event.
    void key(QEvent::Type type, Qt::Key k, bool autoRepeat = false)
    {
        QKeyEvent e(type, k, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(window.get(), &e);
    }

    // One pixel that differs from the bare face is enough for the button to count as shown.
    bool buttonShown(const QImage& img, Element e) { return !showsFace(img, rectOf(e)); }
};

// Records where the window was moved to, in order.
struct MoveRecorder : QObject {
    QList<QPoint> moves;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move)
            moves << static_cast<QMoveEvent*>(e)->pos();
        // False lets the event go on to the window, so recording does not change what happens.
        return false;
    }
};

TEST_F(DeviceWindowInput, WindowIsTheBorderlessFaceOffScreen)
{
    EXPECT_EQ(window->size(), QSize(611, 319));
    // With a size of 611 by 319 this puts the right edge at -650 + 611 = -39 and the bottom at
    // -400 + 319 = -81, so no part of the window reaches the point (0, 0).
    EXPECT_EQ(window->pos(), QPoint(-650, -400));
    EXPECT_EQ(window->windowTitle(), "Quillfin Simulator");
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(host.errorBoxes.empty());
}

TEST_F(DeviceWindowInput, LeftDragMovesByThePointerTravelTopFirst)
{
    showAt({100, 100});
    MoveRecorder rec;
    window->installEventFilter(&rec);
    const QPoint grip(300, 150);  // on the LCD, over the overlay
    press(grip);
    // On the LCD the grip is counted from the LCD's own corner at (174, 70), not from the
    // window's: (300, 150) gives (126, 80).
    EXPECT_EQ(window->DragX, 300 - 174);
    EXPECT_EQ(window->DragY, 150 - 70);
    // The platform reports the pointer 10 right and 5 down of where it was pressed.
    mouse(QEvent::MouseMove, grip + QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
    // The event's global point is (100 + 310, 100 + 155) = (410, 255). Taking off the grip at
    // (300, 150) leaves (110, 105).
    EXPECT_EQ(window->pos(), QPoint(110, 105));
    // One drag step makes two moves, first the top and then the left, so the window passes through
    // (100, 105).
    EXPECT_EQ(rec.moves, (QList<QPoint>{{100, 105}, {110, 105}}));
    // The window now sits under the pointer again: the same pointer position moves nothing.
    rec.moves.clear();
    // This is (110 + 300, 105 + 150) = (410, 255), the same screen point as in the move before. A
    // drag that added up window offsets instead of following the pointer could drift here.
    const QPoint pointer = window->pos() + grip;
    QMouseEvent still(QEvent::MouseMove, QPointF(grip), QPointF(pointer), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &still);
    EXPECT_TRUE(rec.moves.isEmpty());
    release(grip);
    window->removeEventFilter(&rec);
}

// One place to press and whether a drag from there moves the window. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct PressCase {
    const char* name;
    QPoint at;
    Qt::MouseButton button;
    bool drags;
};

// GoogleTest finds this by the argument's type and prints the name in messages in place of the raw
// bytes.
void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeviceWindowPress : public DeviceWindowInput, public ::testing::WithParamInterface<PressCase> {};

TEST_P(DeviceWindowPress, OnlyLeftDragsOnFaceOrLcdMoveTheWindow)
{
    const PressCase& c = GetParam();
    window->move(200, 200);
    press(c.at, c.button);
    mouse(QEvent::MouseMove, c.at + QPoint(10, 5), Qt::NoButton, c.button);
    // The pointer travels (10, 5), so a drag ends at (210, 205) whichever point was gripped.
    EXPECT_EQ(window->pos(), c.drags ? QPoint(210, 205) : QPoint(200, 200));
    release(c.at + QPoint(10, 5), c.button);
    // Mode 3 is the state the device starts in. The key places are checked here too: the left
    // button on GAME A or GAME B does not start a game.
    EXPECT_EQ(window->device().state().Mode, 3) << "no key of the device was worked";
}

// LcdCorner is the last pixel of the LCD: it starts at (174, 70) and is 265 by 185, so it ends at
// (174 + 264, 70 + 184) = (438, 254). A hit test one pixel short would miss it.
INSTANTIATE_TEST_SUITE_P(Places, DeviceWindowPress,
                         ::testing::Values(PressCase{"Face", {20, 20}, Qt::LeftButton, true},
                                           PressCase{"LcdOverLitSegment", {330, 100}, Qt::LeftButton, true},
                                           PressCase{"LcdCorner", {438, 254}, Qt::LeftButton, true},
                                           PressCase{"FaceRightButton", {20, 20}, Qt::RightButton, false},
                                           PressCase{"FaceMiddleButton", {20, 20}, Qt::MiddleButton, false},
                                           PressCase{"GameAKey", {85, 233}, Qt::LeftButton, false},
                                           PressCase{"GameBKey", {525, 234}, Qt::LeftButton, false},
                                           PressCase{"AlarmArea", {87, 137}, Qt::LeftButton, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceWindowInput, RightPressRecordsTheGripButMovingDoesNotDrag)
{
    window->move(200, 200);
    press({40, 30}, Qt::RightButton);
    // On the face the grip equals the window point, because the face starts at the window's
    // corner.
    EXPECT_EQ(window->DragX, 40);
    EXPECT_EQ(window->DragY, 30);
    moveTo({60, 60}, Qt::RightButton);
    // The second move has no button held; a drag wrongly left running by the right press would
    // show here.
    moveTo({70, 70}, Qt::NoButton);
    EXPECT_EQ(window->pos(), QPoint(200, 200));
}

TEST_F(DeviceWindowInput, TimeKeyKeepsTheMouseUntilReleasedElsewhere)
{
    const QPoint key = centreOf(Element::Puls_Time);
    press(key);
    EXPECT_FALSE(buttonShown(screen(), Element::Puls_Time));
    // (500, 30) lies on the face, where a press would begin a drag. The move still belongs to
    // TIME, which took the press.
    moveTo({500, 30}, Qt::LeftButton);
    EXPECT_EQ(window->pos(), QPoint(-650, -400)) << "a press on TIME is no drag";
    release({500, 30});
    EXPECT_TRUE(buttonShown(screen(), Element::Puls_Time));
    // The release counts for TIME although it came far from the key: Mode 0 is the clock, and its
    // timer is running.
    EXPECT_EQ(window->device().state().Mode, 0);
    EXPECT_TRUE(window->device().timers().TimerClock.Enabled());
}

TEST_F(DeviceWindowInput, SecondButtonGoesToTheElementHoldingTheMouse)
{
    window->move(200, 200);
    press(centreOf(Element::Puls_Time));
    // The right button joins on the face: still TIME's gesture, so no drag point is taken.
    mouse(QEvent::MouseButtonPress, {20, 20}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    // Still the starting value. Had the face taken the right press at (20, 20), this would be 20.
    EXPECT_EQ(window->DragX, 0);
    mouse(QEvent::MouseButtonRelease, {20, 20}, Qt::RightButton, Qt::LeftButton);
    moveTo({40, 40}, Qt::LeftButton);
    EXPECT_EQ(window->pos(), QPoint(200, 200));
    // TIME's release went missing; the next lone press on the face is a fresh drag.
    press({20, 20});
    moveTo({30, 25}, Qt::LeftButton);
    EXPECT_EQ(window->pos(), QPoint(210, 205));
}

TEST_F(DeviceWindowInput, AclPressBlanksTheLcdAndReleaseFillsIt)
{
    press(centreOf(Element::Puls_ACL));
    const QImage held = screen();
    // The rectangle is the whole LCD. While ACL is held, no element may paint a pixel in it.
    EXPECT_TRUE(showsFace(held, QRect(174, 70, 265, 185))) << window->device().lcd().describeLit();
    EXPECT_TRUE(showsFace(held, rectOf(Element::Puls_ACL)));
    release(centreOf(Element::Puls_ACL));
    const QImage after = screen();
    // One figure stands for the filled LCD: after the release its pixels differ from the face
    // again.
    EXPECT_FALSE(showsFace(after, rectOf(Element::Im_Man1)));
    EXPECT_TRUE(buttonShown(after, Element::Puls_ACL));
}

TEST_F(DeviceWindowInput, ArrowKeyHidesItsButtonWhileHeld)
{
    QTest::keyPress(window.get(), Qt::Key_Left);
    EXPECT_FALSE(buttonShown(screen(), Element::Puls_Left));
    EXPECT_TRUE(buttonShown(screen(), Element::Puls_Right));
    EXPECT_EQ(window->device().state().Mode, 1) << "left arrow starts game A";
    // The release shows the button again; the game it started is not asked about here.
    QTest::keyRelease(window.get(), Qt::Key_Left);
    EXPECT_TRUE(buttonShown(screen(), Element::Puls_Left));

    QTest::keyPress(window.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_FALSE(buttonShown(screen(), Element::Puls_Right)) << "modifiers do not matter";
    QTest::keyRelease(window.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(buttonShown(screen(), Element::Puls_Right));
}

TEST_F(DeviceWindowInput, AutoRepeatPressesReachTheDeviceButTheirReleasesDoNot)
{
    // A reference to the live state, so each check below reads the values as they are after the
    // latest event.
    const game::GameState& s = window->device().state();
    key(QEvent::KeyPress, Qt::Key_Left);
    // The device runs on virtual time, so the start sequence is over when this returns, without
    // any real waiting.
    time.advance(1100);  // start sequence: fisherman at place 2, moves allowed
    ASSERT_TRUE(s.CanMove);
    ASSERT_EQ(s.ManPos, 2);
    // The press that started the game still holds the latch. Without this release the next press
    // would not move the man.
    key(QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_FALSE(s.KeyLatch);

    key(QEvent::KeyPress, Qt::Key_Left);
    // One press moves one place, from 2 to 1, and sets the latch again.
    EXPECT_EQ(s.ManPos, 1);
    // Held: the platform sends release/press pairs marked as repeats.
    key(QEvent::KeyRelease, Qt::Key_Left, true);
    EXPECT_TRUE(s.KeyLatch) << "a repeat's release must not clear the latch";
    EXPECT_FALSE(buttonShown(screen(), Element::Puls_Left));
    // A press of the other key while the latch is set: were it let through, the place would go
    // back to 2.
    key(QEvent::KeyPress, Qt::Key_Right, true);
    EXPECT_EQ(s.ManPos, 1) << "the latch holds while a key is held";
    key(QEvent::KeyRelease, Qt::Key_Left);
    // The real release has cleared the latch, so the same repeated press now works and moves the
    // man from 1 to 2.
    key(QEvent::KeyPress, Qt::Key_Right, true);
    EXPECT_EQ(s.ManPos, 2) << "a repeated press is a key press to the device";
}

TEST_F(DeviceWindowInput, ReleaseOfAnyOtherKeyClearsTheLatch)
{
    key(QEvent::KeyPress, Qt::Key_Left);
    ASSERT_TRUE(window->device().state().KeyLatch);
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(window->device().state().KeyLatch);
    // The latch and the picture have separate rules: any key's release frees the latch, while the
    // button waits for the release of its own key.
    EXPECT_FALSE(buttonShown(screen(), Element::Puls_Left)) << "only its own release shows GAME A again";
}

// T holds TIME and A holds ACL as the left button holds their pictures; a repeat changes
// nothing, and with Ctrl or Alt they press no button. Their releases reach the device as any
// key's does, so the latch behaves as before.
TEST_F(DeviceWindowInput, TAndAKeysHoldTimeAndAcl)
{
    const game::GameState& s = window->device().state();
    QTest::keyPress(window.get(), Qt::Key_T);
    EXPECT_FALSE(buttonShown(screen(), Element::Puls_Time));
    EXPECT_EQ(window->device().lcd().describeLit().find("Im_Fish"), std::string::npos) << "no alarm screen";
    // A held key arrives as such repeat pairs. Taking the release for a real one would end the
    // hold on TIME and lead to the clock too early.
    key(QEvent::KeyPress, Qt::Key_T, true);
    key(QEvent::KeyRelease, Qt::Key_T, true);
    EXPECT_FALSE(buttonShown(screen(), Element::Puls_Time)) << "a repeat let go of TIME";
    QTest::keyRelease(window.get(), Qt::Key_T);
    EXPECT_TRUE(buttonShown(screen(), Element::Puls_Time));
    EXPECT_EQ(s.Mode, 0) << "TIME leads to the clock";
    EXPECT_TRUE(window->device().timers().TimerClock.Enabled());

    // Shift is allowed with these keys, unlike Ctrl and Alt, which are tried in the loop below.
    QTest::keyPress(window.get(), Qt::Key_A, Qt::ShiftModifier);
    const QImage held = screen();
    EXPECT_TRUE(showsFace(held, QRect(174, 70, 265, 185))) << "the LCD is not blank while ACL is held";
    EXPECT_FALSE(buttonShown(held, Element::Puls_ACL));
    QTest::keyRelease(window.get(), Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(buttonShown(screen(), Element::Puls_ACL));
    EXPECT_EQ(s.Mode, 3) << "ACL leads to the all-segments screen";

    for (const Qt::KeyboardModifier held : {Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyPress(window.get(), Qt::Key_T, held);
        EXPECT_TRUE(buttonShown(screen(), Element::Puls_Time));
        QTest::keyRelease(window.get(), Qt::Key_T, held);
        // Mode is still 3 from the ACL release above. Had Ctrl+T or Alt+T worked TIME, its release
        // would have made it 0.
        EXPECT_EQ(s.Mode, 3);
    }

    key(QEvent::KeyPress, Qt::Key_Left);
    ASSERT_TRUE(s.KeyLatch);
    ASSERT_EQ(s.Mode, 1);
    // T was not pressed before this, so there is no hold on TIME to end. The release must still go
    // on to the device and free the latch set by the left arrow.
    key(QEvent::KeyRelease, Qt::Key_T);
    EXPECT_FALSE(s.KeyLatch) << "the release of T no longer reaches the device";
}

TEST_F(DeviceWindowInput, RightReleaseOpensTheMenuAtThePointer)
{
    showAt({100, 100});
    QMenu menu;
    menu.addAction("About");
    window->setPopupMenu(&menu);
    press({300, 200}, Qt::RightButton);
    EXPECT_FALSE(menu.isVisible()) << "the menu opens at the release";
    release({300, 200}, Qt::RightButton);
    EXPECT_TRUE(menu.isVisible());
    // The release at (300, 200) in a window at (100, 100) is the screen point (400, 300). The test
    // gets this far with the menu open, so opening it does not block the caller.
    EXPECT_EQ(menu.pos(), QPoint(400, 300));
    menu.close();
}

TEST_F(DeviceWindowInput, MenuShortcutsComeBeforeTheDevice)
{
    // A menu with the program's item names: the window triggers the item a key names.
    QMenu menu;
    int helped = 0;
    QAction* help = menu.addAction("Help");
    // The window finds the item through its object name, not its text: here F1 triggers PM_1About,
    // although the item reads "Help", and F4 belongs to PM_6Instruct.
    help->setObjectName(QStringLiteral("PM_1About"));
    QObject::connect(help, &QAction::triggered, [&] { ++helped; });
    QAction* off = menu.addAction("Off");
    off->setObjectName(QStringLiteral("PM_6Instruct"));
    off->setEnabled(false);
    int offTriggered = 0;
    QObject::connect(off, &QAction::triggered, [&] { ++offTriggered; });
    window->setPopupMenu(&menu);

    QTest::keyPress(window.get(), Qt::Key_F1);
    EXPECT_EQ(helped, 1);
    QTest::keyPress(window.get(), Qt::Key_F1, Qt::ShiftModifier);
    // The modifiers must match exactly, so the count stays at 1.
    EXPECT_EQ(helped, 1) << "Shift+F1 is not the F1 shortcut";

    QTest::keyPress(window.get(), Qt::Key_F4);
    EXPECT_EQ(offTriggered, 0) << "a greyed item's key does nothing";
    // The key of a disabled item does not fall through to start a game either.
    EXPECT_EQ(window->device().state().Mode, 3);

    QTest::keyPress(window.get(), Qt::Key_Right);
    // Mode 2 is the game the right arrow starts. This shows that the menu lookup lets keys without
    // an item pass.
    EXPECT_EQ(window->device().state().Mode, 2) << "other keys still reach the device";
}

// The menu without a mouse: it opens at the middle of the device, wherever the pointer is.
TEST_F(DeviceWindowInput, MenuKeyAndShiftF10OpenTheMenuAtTheCentre)
{
    showAt({100, 100});
    QMenu menu;
    menu.addAction("About");
    window->setPopupMenu(&menu);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool opens;
    } cases[] = {
        {Qt::Key_Menu, Qt::NoModifier, true},
        {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_F10, Qt::NoModifier, false},
        {Qt::Key_F10, Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.mods | c.key).toString().toStdString());
        QTest::keyPress(window.get(), c.key, c.mods);
        // F10 needs exactly Shift: alone or with Ctrl it leaves the menu closed.
        EXPECT_EQ(menu.isVisible(), c.opens);
        if (c.opens) {
            // The centre of a window of 611 by 319 is (610 / 2, 318 / 2) = (305, 159) in whole
            // numbers, added here to its place at (100, 100).
            EXPECT_EQ(menu.pos(), QPoint(100 + 305, 100 + 159));
        }
        QTest::keyRelease(window.get(), c.key, c.mods);
        // Closed for each row, so that a menu left open cannot pass for one opened by the next
        // key.
        menu.close();
        // Neither the press nor the release may start a game, even for the rows that open nothing.
        EXPECT_EQ(window->device().state().Mode, 3);
    }
}

TEST_F(DeviceWindowInput, CtrlMTogglesTheSoundOncePerPress)
{
    int toggles = 0;
    window->setMuteToggleHandler([&] { ++toggles; });
    QTest::keyPress(window.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(toggles, 1);
    // Built by hand because the key() helper sends no modifiers, and this event needs both Ctrl
    // and the repeat mark.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(window.get(), &repeat);
    EXPECT_EQ(toggles, 1) << "a held Ctrl+M toggles once";
    QTest::keyRelease(window.get(), Qt::Key_M, Qt::ControlModifier);
    QTest::keyPress(window.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(toggles, 2);
    // M alone and Ctrl+Shift+M follow without releases in between. Neither may toggle, so the
    // count stays at 2.
    QTest::keyPress(window.get(), Qt::Key_M);
    QTest::keyPress(window.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(toggles, 2) << "only Ctrl+M";
    EXPECT_EQ(window->device().state().Mode, 3);
}

// A place in the window with the hint and the pointer shape expected there. As in PressCase, the
// name ends up in the test's name.
struct LookCase {
    const char* name;
    QPoint at;
    const char* hint;  // nullptr: no hint
    Qt::CursorShape cursor;
};

void PrintTo(const LookCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeviceWindowLook : public DeviceWindowInput, public ::testing::WithParamInterface<LookCase> {};

TEST_P(DeviceWindowLook, HintAndCursorOfThePlaceUnderThePointer)
{
    const LookCase& c = GetParam();
    showAt({50, 50});
    // No button is held, so this is plain hovering, and the cursor is set by the move itself.
    moveTo(c.at, Qt::NoButton);
    EXPECT_EQ(window->cursor().shape(), c.cursor);
    // A tip left from an earlier case would make the text check read the wrong one, so it is
    // hidden before and after.
    QToolTip::hideText();
    // Sending the help event directly asks for the hint at once, without the delay of a real
    // hover.
    QHelpEvent help(QEvent::ToolTip, c.at, window->mapToGlobal(c.at));
    QApplication::sendEvent(window.get(), &help);
    // QToolTip::text is empty while no tip is shown, so places without a hint are checked for
    // showing none.
    EXPECT_EQ(QToolTip::text(), c.hint ? QString(c.hint) : QString());
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(
    Places, DeviceWindowLook,
    ::testing::Values(
        LookCase{"Time", {60, 80}, "Click to view current time (hold to view alarm time)", Qt::PointingHandCursor},
        LookCase{"Acl", {87, 185}, "Click to reset game", Qt::PointingHandCursor},
        LookCase{"GameA", {60, 230}, "Use left arrow key to start/move left", Qt::WhatsThisCursor},
        LookCase{"GameB", {550, 240}, "Use right arrow key to start/move right", Qt::WhatsThisCursor},
        LookCase{"Alarm", {80, 130}, "Button disabled", Qt::WhatsThisCursor},
        LookCase{"Face", {20, 300}, nullptr, Qt::ArrowCursor}, LookCase{"Lcd", {300, 150}, nullptr, Qt::ArrowCursor}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceWindowInput, OnlyTheFirstActivationCallsItsHandler)
{
    int calls = 0;
    window->setFirstActivationHandler([&] { ++calls; });
    ASSERT_TRUE(window->face().FirstActivation);
    // The second activation stands for the user coming back to the window; the handler must not
    // run again.
    for (int i = 0; i < 2; ++i) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &activate);
    }
    EXPECT_EQ(calls, 1);
    // The flag was true before the loop and is cleared by the first activation, which is how the
    // second is told apart.
    EXPECT_FALSE(window->face().FirstActivation);
}

TEST_F(DeviceWindowInput, WakeUpFollowsTheTimersTheHandlersSwitch)
{
    // With no device timer running there is nothing to wake for, so the event loop can sleep.
    EXPECT_EQ(window->schedulerDriver().armedFor(), std::nullopt) << "idle after start-up";
    press(centreOf(Element::Puls_Time));
    release(centreOf(Element::Puls_Time));
    // The wake-up is an absolute device time. The virtual clock does not move during the test, so
    // the value can be compared exactly.
    EXPECT_EQ(window->schedulerDriver().armedFor(), time.now() + 1) << "clock shows the time 1 ms later";
    press(centreOf(Element::Puls_ACL));
    // Pressing ACL stops the timers, and the wake-up must go with them; a stale one would wake the
    // program for nothing.
    EXPECT_EQ(window->schedulerDriver().armedFor(), std::nullopt);
    release(centreOf(Element::Puls_ACL));
    // Called from outside any window event (as a menu item would): the wake-up follows too.
    window->device().Puls_TimeMouseUp(game::MouseButton::Left);
    EXPECT_EQ(window->schedulerDriver().armedFor(), time.now() + 1);
}

// A Wayland client learns neither where its window is nor where the pointer is on the screen:
// only the event's own window position can be trusted to find the element pressed.
TEST_F(DeviceWindowInput, PressesFindTheirElementByTheEventsOwnWindowPosition)
{
    // From here the false global point (3, 7) would map to (3 - 206, 7 - 224) = (-203, -217),
    // outside the window. Code that looked the element up by the global position would miss TIME.
    window->move(206, 224);
    // This local point hides the fixture's clock of the same name for the rest of the test.
    const QPoint time = centreOf(Element::Puls_Time);
    const QPointF unrelated(3, 7);  // what such a platform may report as the global position
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(time), unrelated, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window.get(), &down);
    EXPECT_FALSE(buttonShown(screen(), Element::Puls_Time)) << "TIME did not take the press";
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(time), unrelated, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &up);
    EXPECT_EQ(window->device().state().Mode, 0) << "TIME's release did not reach it";
}

TEST_F(DeviceWindowInput, ClosingTheWindowAnyWayEndsTheProgram)
{
    showAt({100, 100});
    // Another window up, as the splash or the about window may be, does not keep it going.
    QWidget other;
    other.show();
    // Queued, so that the close happens once exec() below is running; a quit asked for before the
    // loop starts would have no effect on it.
    QTimer::singleShot(0, [this] { EXPECT_TRUE(window->close()); });
    // Should the close not end the loop, this does, with a status no close gives.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    // Three ends can be told apart: 0 is the ordinary end by the close, 99 is the guard after five
    // seconds, and a failed start would be counted in quitRequests.
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the close did not end the program as an ordinary end";
    EXPECT_EQ(host.quitRequests, 0) << "a close is no failed start";
}

// On the machine's clock the event loop alone runs the device: the clock appears.
TEST(DeviceWindowRealTime, EventLoopRunsTheDeviceTimers)
{
    timing::SteadyClock clock;
    timing::Scheduler scheduler(clock);
    timing::ClockedTimeOfDay timeOfDay(clock);
    // A quarter to four in the afternoon shows as 3:45 with the PM mark, so the digit places 2, 3
    // and 4 must hold 3, 4 and 5.
    timeOfDay.set(15, 45);
    timing::SeededRandom random(timeOfDay);
    RecordingHost host;
    DeviceWindow window(scheduler, timeOfDay, random, host, QString());
    const QPoint key(80, 85);
    // The global position is the window's own place plus the key point, as in the fixture's mouse
    // helper, which is not available here.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(key), QPointF(window.pos() + key), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(key), QPointF(window.pos() + key), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&window, &down);
    QApplication::sendEvent(&window, &up);
    const lcd::Lcd& lcd = window.device().lcd();
    // Waits for the last digit, then checks the others without waiting, so they must have appeared
    // by then. The limit is two seconds of real time, while the clock is due about a millisecond
    // after the release.
    ASSERT_TRUE(runEventsUntil([&] { return lcd.picture(Element::Im_NumPos4) == 5; }, 2000))
        << "the clock never showed: " << lcd.describeLit();
    EXPECT_EQ(lcd.picture(Element::Im_NumPos2), 3);
    EXPECT_EQ(lcd.picture(Element::Im_NumPos3), 4);
    EXPECT_TRUE(lcd.lit(Element::Im_TimePM));
}

}  // namespace
}  // namespace quillfin::app::testing
