// What a desktop changes in a session, in short: where the splash and the device window go,
// that a drag moves the device and the keyboard reaches it, and that Esc ends the program.
// The whole session (MainScenario) runs on one desktop; this runs on the others.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"

#include <gtest/gtest.h>

namespace quillfin::e2e {
namespace {

using lcd::Element;

TEST(DesktopScenario, PlacementDragKeyboardAndExit)
{
    SCOPED_TRACE(Desktop::kindName());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    DeviceSession session({runDir(), config.path(), QStringLiteral("dummy"), {}, {}});
    session.start();

    ASSERT_NO_FATAL_FAILURE(playFromTheSplash(session));

    const QPoint before = session.origin();
    session.drag(QPoint(-60, 40));
    EXPECT_EQ(session.origin(), before + QPoint(-60, 40)) << "the device did not follow the pointer";

    // The keyboard reaches the moved device: Left starts game A.
    session.focus();
    Desktop::key(QStringLiteral("Left"));
    const Screen::Wait gameA = session.screen().waitUntil(
        [](const Shot& s) {
            return lcdOf().lit(s, Element::Im_GameA) && lcdOf().dark(s, Element::Im_GameB)
                   && lcdOf().number(s) == shownScore(0);
        },
        1500, QStringLiteral("desktop-game-a"));
    EXPECT_TRUE(gameA) << "Left did not start game A: " << lcdOf().describe(gameA.last).toStdString();

    Desktop::key(QStringLiteral("Escape"));
    EXPECT_TRUE(session.process().waitForExit(5000)) << "Esc did not end the program";
    EXPECT_TRUE(session.process().exitedNormally());
    EXPECT_EQ(session.process().exitCode(), 0);
}

}  // namespace
}  // namespace quillfin::e2e
