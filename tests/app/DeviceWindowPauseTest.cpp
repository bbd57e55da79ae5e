// A paused game as the device window shows it and takes keys: the face dimmed with a label
// below the LCD, nothing on the LCD the device could not show, P and the menu, minimizing, and
// the volume keys.
#include "DeviceWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

namespace quillfin::app::testing {
namespace {

using lcd::Element;

// Each test sends key, mouse or controller input to the fixture's window, moves the test clock by
// hand, and then reads the play control, the device state and a rendered image. No real time
// passes for the game, so a pause is proved by advancing the clock and finding nothing changed.
class DeviceWindowPause : public DeviceWindowFixture {
protected:
    // Sends press and release as one pair. sendEvent delivers at once and straight to the window,
    // so the effect can be checked on the next line without keyboard focus or an event loop.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(window.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(window.get(), &up);
    }
    // Game A under way: the fisherman in the middle, the score shown.
    void startGame()
    {
        // Left begins game A, and the clock must then run on until the fisherman is out, or the
        // tests could not count on ManPos 2. A failing ASSERT ends only this helper, not the test
        // that called it.
        key(Qt::Key_Left);
        time.advance(1100);
        ASSERT_EQ(window->device().state().Mode, 1);
    }
    static QRect lcdRect() { return rectOf(Element::Im_SchermoTop); }
    // Every pixel of r in paused is the one of running, darker (the dim), never another colour:
    // nothing was drawn there but the dim.
    static std::string dimmedOnly(const QImage& running, const QImage& paused, const QRect& r)
    {
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor a = running.pixelColor(x, y);
                const QColor b = paused.pixelColor(x, y);
                // The dim is black laid over at alpha 140, so 115/255 of each channel remains: 255
                // becomes 115 and 100 becomes 45. The tolerance of 2 below absorbs the painter's
                // rounding.
                const auto dim = [](int c) { return c * (255 - 140) / 255; };
                const bool ok = std::abs(b.red() - dim(a.red())) <= 2 && std::abs(b.green() - dim(a.green())) <= 2
                                && std::abs(b.blue() - dim(a.blue())) <= 2;
                if (!ok)
                    return "at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
        // An empty text means that no pixel failed. Otherwise the first bad place comes back, so a
        // failed comparison with "" prints it.
        return {};
    }
    static int whitePixels(const QImage& image, const QRect& r)
    {
        // Counts only pure white, with the alpha byte masked off; the blended edge pixels of
        // smooth text do not count.
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += (image.pixel(x, y) & 0xffffffu) == 0xffffffu ? 1 : 0;
        return count;
    }
};

TEST_F(DeviceWindowPause, PDimsTheFaceWithALabelBelowTheLcdAndPAgainBringsItBack)
{
    startGame();
    const QImage running = screen();
    ASSERT_TRUE(running == expectedScreen());
    const std::string lit = window->device().lcd().describeLit();
    // The strip from the row under the LCD down to the window's last row. With a window 319 high
    // and an LCD ending at row 200, it is 118 rows, 201 to 318.
    const QRect below(0, lcdRect().bottom() + 1, lcd::kWindowWidth, lcd::kWindowHeight - lcdRect().bottom() - 1);

    key(Qt::Key_P);
    ASSERT_TRUE(window->playControl().paused());
    const QImage paused = screen();
    EXPECT_EQ(dimmedOnly(running, paused, lcdRect()), "") << "the LCD is only dimmed: no segment, no text on it";
    EXPECT_GT(whitePixels(paused, below), 50) << "the label below the LCD";
    // Dimming turns even a white pixel into 115 grey, so white on the LCD could only be text drawn
    // over it.
    EXPECT_EQ(whitePixels(paused, lcdRect()), 0);
    time.advance(20'000);
    EXPECT_EQ(window->device().lcd().describeLit(), lit) << "device time stands";
    EXPECT_TRUE(screen() == paused);

    key(Qt::Key_P);
    EXPECT_FALSE(window->playControl().paused());
    EXPECT_TRUE(screen() == expectedScreen()) << "the face as the device shows it again";
}

TEST_F(DeviceWindowPause, PausedTheKeysAndButtonsReachNothingAndTheClockNeverPauses)
{
    // Bound once and read after every step below, so it has to refer to the device's live state.
    const game::GameState& s = window->device().state();
    key(Qt::Key_P);
    EXPECT_FALSE(window->playControl().paused()) << "the all-segments pattern is no game";
    startGame();
    key(Qt::Key_P);
    ASSERT_TRUE(window->playControl().paused());
    key(Qt::Key_Left);
    EXPECT_EQ(s.ManPos, 2) << "no move while paused";
    press(centreOf(Element::Puls_ACL));
    release(centreOf(Element::Puls_ACL));
    EXPECT_EQ(s.Mode, 1) << "ACL did not reset the paused game";
    window->controllerKey(game::Key::Right, true);
    window->controllerKey(game::Key::Right, false);
    EXPECT_EQ(s.ManPos, 2) << "nor from a controller";
    // The same Left that did nothing during the pause now moves the fisherman from 2 to 1, which
    // shows that the pause alone held it back.
    key(Qt::Key_P);
    key(Qt::Key_Left);
    EXPECT_EQ(s.ManPos, 1);

    // The game ends by itself; the clock follows and P leaves it alone.
    time.advance(120'000);
    ASSERT_EQ(s.Mode, 0);
    key(Qt::Key_P);
    EXPECT_FALSE(window->playControl().paused());
}

TEST_F(DeviceWindowPause, MinimizedTheGamePausesAndWaitsForThePlayer)
{
    window->show();
    startGame();
    window->setWindowState(Qt::WindowMinimized);
    // The window may learn of its new state only through the event loop, so pending events are run
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->playControl().paused());
    window->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->playControl().paused()) << "back on the screen, still paused";
    key(Qt::Key_P);
    EXPECT_FALSE(window->playControl().paused());
}

TEST_F(DeviceWindowPause, TheMenuPausesAndSetsTheVolumeAndCtrlArrowsStepIt)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Exit"))->setObjectName(QStringLiteral("PM_10Exit"));
    window->setPopupMenu(&menu);
    std::vector<int> told;
    window->setVolumeChangeHandler([&told](int v) { told.push_back(v); });
    // The test itself added only Exit, so finding this entry shows that setPopupMenu put it into
    // the menu.
    auto* pause = menu.findChild<QAction*>(QStringLiteral("PM_Pause"));
    ASSERT_NE(pause, nullptr);
    // Emitted by hand in place of opening the menu: the entries are brought up to date on this
    // signal, and no popup has to appear.
    emit menu.aboutToShow();
    EXPECT_FALSE(pause->isEnabled()) << "nothing to pause before a game";
    startGame();
    emit menu.aboutToShow();
    ASSERT_TRUE(pause->isEnabled());
    pause->trigger();
    EXPECT_TRUE(window->playControl().paused());
    EXPECT_TRUE(pause->text().startsWith(QStringLiteral("Resume")));
    pause->trigger();
    EXPECT_FALSE(window->playControl().paused());

    // Down, Down and Up report 3, 2 and 3, and the menu entry then reports 0. The handler hears
    // each change once, in order, whether it came from a key or from the menu.
    key(Qt::Key_Down, Qt::ControlModifier);
    key(Qt::Key_Down, Qt::ControlModifier);
    key(Qt::Key_Up, Qt::ControlModifier);
    menu.findChild<QAction*>(QStringLiteral("PM_Volume0"))->trigger();
    EXPECT_EQ(told, (std::vector<int>{3, 2, 3, 0}));
    emit menu.aboutToShow();
    EXPECT_TRUE(menu.findChild<QAction*>(QStringLiteral("PM_Volume0"))->isChecked());
    EXPECT_EQ(window->device().state().ManPos, 2) << "Ctrl+arrows are no moves";
}

}  // namespace
}  // namespace quillfin::app::testing
