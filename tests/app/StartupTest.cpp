// The start-up wiring between the device window and the splash's menu, as main() makes it:
// the device window borrows the splash's menu for its right button and its keys.
#include "app/Startup.h"
#include "DeviceWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace quillfin::app::testing {
namespace {

class StartupWiring : public DeviceWindowFixture {
protected:
    StartupWiring() : startup(*window) {}

    void activateDeviceWindow()
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &activate);
    }
    QAction* item(const char* name) const
    {
        return window->popupMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }

    Startup startup;
};

TEST_F(StartupWiring, DeviceWindowWaitsOffScreenWithTheSplashShownAndItsMenuBorrowed)
{
    EXPECT_EQ(window->pos(), QPoint(-650, -400));
    EXPECT_TRUE(startup.splash().isVisible());
    EXPECT_FALSE(startup.about().isVisible());
    EXPECT_EQ(window->popupMenu(), startup.splash().popupMenu());
}

TEST_F(StartupWiring, MenuKeysOnTheDeviceWindowWorkTheSplashsItems)
{
    window->show();
    QTest::keyPress(window.get(), Qt::Key_F1);
    EXPECT_TRUE(startup.about().isVisible()) << "F1 is About...";
    EXPECT_EQ(window->device().state().Mode, 3) << "the menu's key never reaches the device";
}

TEST_F(StartupWiring, ResetHiScoresResetsTheDevicesBestScores)
{
    ASSERT_NE(item("PM_8Hiscore"), nullptr);
    item("PM_8Hiscore")->trigger();
    EXPECT_EQ(host.writes, (std::vector<std::pair<std::string, int>>{{"HiScoreA", 0}, {"HiScoreB", 0}}));
    EXPECT_EQ(host.beeps, 1);
}

TEST_F(StartupWiring, FirstActivationOfTheDeviceWindowBringsTheSplashBack)
{
    startup.splash().hide();
    activateDeviceWindow();
    EXPECT_TRUE(startup.splash().isVisible());
    startup.splash().hide();
    activateDeviceWindow();
    EXPECT_FALSE(startup.splash().isVisible()) << "only the first activation";
}

// The splash and the about window take the device window's zoom, and follow its changes.
TEST_F(DeviceWindowFixture, TheDialogsFollowTheDeviceWindowsZoom)
{
    window->setZoom(3);
    Startup startup(*window);
    EXPECT_EQ(startup.splash().zoom(), 3);
    EXPECT_EQ(startup.about().zoom(), 3);
    EXPECT_EQ(startup.splash().size(),
              QSize(dialogs::SplashForm::kClientWidth, dialogs::SplashForm::kClientHeight) * 3);
    startup.setZoom(2);
    EXPECT_EQ(startup.splash().zoom(), 2);
    startup.about().showAbout();
    EXPECT_EQ(startup.about().size(), QSize(dialogs::AboutForm::kClientWidth, dialogs::AboutForm::kClientHeight) * 2);
    EXPECT_EQ(startup.about().findChild<QWidget*>(QStringLiteral("Bevel_Foto"))->geometry(), QRect(18, 18, 512, 168));
}

// The about window's contents and the icons wait for the splash's first frame, and the
// program's own task comes after them; the contents are there before the window is first
// shown however early that is.
TEST_F(DeviceWindowFixture, TheAboutWindowIsFilledOnceTheSplashIsOnTheScreen)
{
    {
        Startup startup(*window);
        int tasksRun = 0;
        bool builtBeforeTask = false;
        startup.afterFirstFrame([&] {
            ++tasksRun;
            builtBeforeTask = startup.about().built();
        });
        EXPECT_FALSE(startup.about().built()) << "nothing of it before the first frame";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&startup.splash()));
        const QDeadlineTimer deadline(5000);
        while (tasksRun == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(startup.about().built());
        EXPECT_FALSE(startup.about().isVisible());
        EXPECT_EQ(tasksRun, 1) << "the program's own work after the first frame";
        EXPECT_TRUE(builtBeforeTask);
        EXPECT_FALSE(QApplication::windowIcon().isNull()) << "the icons are handed over then too";
    }
    {
        Startup early(*window);
        early.about().showAbout();
        EXPECT_NE(early.about().findChild<QLabel*>(QStringLiteral("La_Name1")), nullptr);
    }
}

// Where the program alone places windows the waiting device window is shown: no part of it
// may reach the screen, however large it is.
TEST_F(DeviceWindowFixture, TheZoomedDeviceWindowWaitsWhollyOffScreen)
{
    for (const int zoom : {1, 2, 4}) {
        window->setZoom(zoom);
        Startup startup(*window);
        const QRect placed(window->pos(), window->size());
        EXPECT_LT(placed.right(), 0) << "zoom " << zoom;
        EXPECT_LT(placed.bottom(), 0) << "zoom " << zoom;
    }
}

}  // namespace
}  // namespace quillfin::app::testing
