#include "dialogs/AboutForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

using quillfin::dialogs::AboutForm;

namespace {

TEST(AboutForm, FirstShownAtTheCornerThenWhereTheUserLeftIt)
{
    AboutForm about;
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About the author..."));
    EXPECT_EQ(about.size(), QSize(275, 224));

    about.showAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.frameGeometry().topLeft(), QPoint(0, 0));

    about.move(120, 80);
    QApplication::processEvents();
    about.showAbout();
    EXPECT_EQ(about.pos(), QPoint(120, 80));
}

TEST(AboutForm, CloseButtonHidesWithoutDestroying)
{
    QPointer<AboutForm> about = new AboutForm;
    about->showAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.data()));
    about->move(30, 20);
    QApplication::processEvents();

    // As the title bar's close button asks for it: a spontaneous close on the native window.
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    QCoreApplication::sendEvent(about->windowHandle(), &request);
    QApplication::processEvents();
    ASSERT_FALSE(about.isNull());
    EXPECT_FALSE(about->isVisible());

    about->showAbout();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->pos(), QPoint(30, 20));
    delete about.data();
}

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
