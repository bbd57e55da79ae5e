#pragma once

#include "Desktop.h"
#include "DeviceSession.h"
#include "LcdReader.h"

#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QTime>

#include <optional>

#include <gtest/gtest.h>

// Small helpers the end-to-end tests share.
namespace quillfin::e2e {

inline const LcdReader& lcdOf()
{
    return LcdReader::instance();
}

// One step of a player who goes for the fish about to bite: from the shot, an arrow toward its
// line, and a wait (bounded) until the fisherman has moved. Nothing when he stands there.
inline void stepTowardTheBite(const Screen& screen, const Shot& shot, const QString& shotName)
{
    const int at = lcdOf().fishermanPlace(shot);
    const int line = lcdOf().lineAboutToBite(shot);
    if (at == 0 || line == 0 || line == at)
        return;
    Desktop::key(line < at ? QStringLiteral("Left") : QStringLiteral("Right"));
    screen.waitUntil([at](const Shot& moved) { return lcdOf().fishermanPlace(moved) != at; }, 300, shotName);
}

inline QString runDir()
{
    return QStringLiteral(QUILLFIN_RUN_DIR);
}

// The splash window, its own title bar included, is centred on the screen, with the client
// area at its foot. Use ASSERT_NO_FATAL_FAILURE around it.
inline void expectSplashWindowCentred(DeviceSession& session, const QRect& splashClient)
{
    const QSize screenSize = Desktop::screenSize();
    const auto w = Desktop::waitForWindow(session.process().pid(), DeviceSession::kSplashTitle, 1000);
    ASSERT_TRUE(w);
    const QRect window = Desktop::geometry(*w);
    EXPECT_EQ(window.topLeft(),
              QPoint((screenSize.width() - window.width()) / 2, (screenSize.height() - window.height()) / 2));
    EXPECT_EQ(window.bottomLeft(), splashClient.bottomLeft()) << "the client area is not at the window's foot";
}

// From a fresh start to the device after PLAY: before PLAY nothing of the device is in sight,
// only the splash dialog, centred where the program places its windows (an X server alone keeps
// the device window at its start place off the screen; elsewhere it is not shown at all); PLAY
// then centres the device and hides the splash (a Wayland compositor places windows itself).
// Use ASSERT_NO_FATAL_FAILURE around it.
inline void playFromTheSplash(DeviceSession& session)
{
    if (Desktop::kind() == Desktop::Kind::Bare) {
        EXPECT_EQ(Desktop::geometry(session.window()), QRect(-650, -400, 611, 319));
    } else {
        EXPECT_FALSE(session.shownDeviceWindow()) << "the device window is shown before PLAY";
    }
    EXPECT_FALSE(session.deviceSeenAt()) << "the device is in sight before PLAY";
    const std::optional<QRect> splash = session.splashArea();
    ASSERT_TRUE(splash) << "no splash dialog";
    EXPECT_EQ(splash->size(), QSize(269, 293));
    if (Desktop::kind() != Desktop::Kind::Wayland) {
        ASSERT_NO_FATAL_FAILURE(expectSplashWindowCentred(session, *splash));
    }
    session.play();
    if (Desktop::kind() != Desktop::Kind::Wayland) {
        ASSERT_EQ(session.origin(), DeviceSession::centredOrigin()) << "PLAY does not centre the device";
    }
    EXPECT_FALSE(session.splashArea(0)) << "the splash dialog is still shown after PLAY";
}

// Where the program keeps the best scores under a configuration folder.
inline QString storeFile(const QTemporaryDir& configHome)
{
    return configHome.filePath(QStringLiteral("Brenlow/Quillfin.ini"));
}

// A score as the device shows it: place 1 blank, three digits with leading zeros.
inline QString shownScore(int score)
{
    return QStringLiteral(" %1").arg(score, 3, 10, QLatin1Char('0'));
}

// The clock's four places for a time of day: 12-hour, place 1 blank below 10.
inline QString shownClock(QTime t)
{
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1%2").arg(h, 2, 10, QLatin1Char(' ')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

}  // namespace quillfin::e2e
