#pragma once

#include "LcdReader.h"

#include <QString>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

// Small helpers the end-to-end tests share.
namespace quillfin::e2e {

inline const LcdReader& lcdOf()
{
    return LcdReader::instance();
}

inline QString runDir()
{
    return QStringLiteral(QUILLFIN_RUN_DIR);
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
