// The about window: shown first at the screen's corner, then wherever the user left it, however
// it was moved and put away; it is hidden, never destroyed, so it comes back as it was.
#include "OwnTitleBars.h"

#include "dialogs/AboutForm.h"
#include "dialogs/TitleBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <functional>

using quillfin::dialogs::AboutForm;
using quillfin::dialogs::TitleBar;

namespace {

TEST(AboutForm, IsHiddenUntilAskedForWithItsCaptionAndSize)
{
    AboutForm about;
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About the author..."));
    EXPECT_EQ(about.size(), QSize(275, 224));
}

// One way the user moves the window and puts it away before asking for it again.
struct Leaving {
    const char* name;
    bool ownTitleBar;
    std::function<void(AboutForm&, QPoint)> moveTo;
    std::function<void(AboutForm&)> putAway;
    bool staysOpen;
};

TitleBar* barOf(AboutForm& about)
{
    auto* bar = about.findChild<TitleBar*>();
    EXPECT_NE(bar, nullptr);
    return bar;
}

void moveByTheWindowSystem(AboutForm& about, QPoint to)
{
    about.move(to);
    QApplication::processEvents();
}

// Where the window system cannot move it, the program's own title bar does.
void dragByTheTitleBar(AboutForm& about, QPoint to)
{
    TitleBar* bar = barOf(about);
    ASSERT_NE(bar, nullptr);
    const QPoint grip(40, bar->height() / 2);
    const QPoint by = to - about.pos();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + by);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + by);
}

const Leaving kLeavings[] = {
    {"LeftOpen", false, moveByTheWindowSystem, [](AboutForm&) {}, true},
    // As the window system's close button asks for it: a spontaneous close on the native window.
    {"ClosedByTheWindowSystem", false, moveByTheWindowSystem,
     [](AboutForm& about) {
         QCloseEvent request;
         QSpontaneKeyEvent::setSpontaneous(&request);
         QCoreApplication::sendEvent(about.windowHandle(), &request);
         QApplication::processEvents();
     },
     false},
    {"ClosedByItsOwnButton", true, dragByTheTitleBar,
     [](AboutForm& about) {
         QTest::mouseClick(about.findChild<QAbstractButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
     },
     false},
    {"ClosedByItsWindowMenu", true, dragByTheTitleBar,
     [](AboutForm& about) {
         TitleBar* bar = barOf(about);
         ASSERT_NE(bar, nullptr);
         auto* menu = bar->findChild<QMenu*>(QStringLiteral("WindowMenu"));
         ASSERT_NE(menu, nullptr);
         ASSERT_EQ(menu->actions().size(), 1);
         menu->actions().front()->trigger();
     },
     false},
};

class AboutFormLeft : public ::testing::TestWithParam<Leaving> {};

TEST_P(AboutFormLeft, ComesBackWhereTheUserLeftIt)
{
    const Leaving& leaving = GetParam();
    const OwnTitleBars titleBars(leaving.ownTitleBar);
    QPointer<AboutForm> about = new AboutForm;
    about->showAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.data()));
    EXPECT_EQ(about->frameGeometry().topLeft(), QPoint(0, 0)) << "first shown at the corner";

    const QPoint left(70, 45);
    leaving.moveTo(*about, left);
    ASSERT_EQ(about->pos(), left);
    leaving.putAway(*about);
    ASSERT_FALSE(about.isNull()) << "put away, never destroyed";
    EXPECT_EQ(about->isVisible(), leaving.staysOpen);

    about->showAbout();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->pos(), left);
    delete about.data();
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutFormLeft, ::testing::ValuesIn(kLeavings),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return info.param.name; });

// Esc and Alt+F4 close it whatever the desktop offers, and the window it came from gets the
// keyboard back, so a player's arrows work again at once.
TEST(AboutForm, EscAndAltF4CloseItAndHandTheKeyboardBack)
{
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {"Esc", Qt::Key_Escape, Qt::NoModifier, true},
        {"Alt+F4", Qt::Key_F4, Qt::AltModifier, true},
        {"F4 alone", Qt::Key_F4, Qt::NoModifier, false},
        {"Ctrl+Esc", Qt::Key_Escape, Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget device;
        device.resize(100, 100);
        device.show();
        AboutForm about;
        about.setKeyboardReturn(&device);
        about.showAbout();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));

        QTest::keyClick(&about, c.key, c.modifiers);
        EXPECT_EQ(about.isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&device)) << "the keyboard stayed away from the device window";
        }
    }
}

}  // namespace
