// One user's session from start to end: the splash and PLAY, the start screen, the TIME and ACL
// keys, a drag of the device, a game A played by a scripted player that reads the screen, its
// game over and best score, and a second run that finds that best score again and ends by Esc.
// On the bare X server; the other desktops run the short DesktopScenario.
#include "Desktop.h"
#include "DeviceSession.h"
#include "E2eSupport.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace quillfin::e2e {
namespace {

using lcd::Element;
using lcd::Kind;

// The all-segments screen lights every segment but these.
constexpr std::array kDarkOnAllSegments = {Element::Im_TimePM,   Element::Im_GameA,   Element::Im_GameB,
                                           Element::Im_Fish32,   Element::Im_Fish32A, Element::Im_Fish1Got,
                                           Element::Im_Fish2Got, Element::Im_Fish3Got};

// The three miss marks, in the order they light.
constexpr std::array kMissMarkers = {Element::Im_Miss1, Element::Im_Miss2, Element::Im_Miss3};

// Window coordinates, written as the key's left or top edge plus half its size. Integer division
// drops the half pixel: 53 + 30 = 83 and 74 + 12 = 86, so the pointer goes to (83, 86).
// session.toScreen() turns them into desktop positions at the time of use, because the window can
// move.
constexpr QPoint kTimeKeyCentre{53 + 61 / 2, 74 + 24 / 2};
constexpr QPoint kAclCentre{82 + 11 / 2, 180 + 11 / 2};

bool isSegment(const lcd::ElementInfo& e)
{
    return e.kind == Kind::Segment;
}

// The list decides which way allSegmentsMismatch() judges a segment: one on it must be dark, one
// not on it must be lit. A segment added to the catalogue is therefore expected to be lit until it
// is listed.
bool darkOnAllSegments(Element e)
{
    return std::find(kDarkOnAllSegments.begin(), kDarkOnAllSegments.end(), e) != kDarkOnAllSegments.end();
}

// The segments that differ from the all-segments screen, by name; empty when it is shown.
QString allSegmentsMismatch(const Shot& s)
{
    QString wrong;
    for (const lcd::ElementInfo& e : lcd::kCatalogue) {
        if (!isSegment(e))
            continue;
        // lit() and dark() are not opposites. A segment that is only partly black is neither, so
        // it counts as wrong whichever state is expected of it.
        const bool ok = darkOnAllSegments(e.id) ? lcdOf().dark(s, e.id) : lcdOf().lit(s, e.id);
        if (!ok)
            wrong += QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size())) + ' ';
    }
    // The digit places are compared as text, apart from the segments. A half-drawn digit reads as
    // '?' and a blank one as a space, and neither can equal "1200".
    if (lcdOf().number(s) != QStringLiteral("1200"))
        wrong += QStringLiteral("number \"%1\"").arg(lcdOf().number(s));
    // Takes off the space left behind the last name when the number itself is right.
    return wrong.trimmed();
}

// Goes by the name prefix, so the caught fish such as Im_Fish1Got count as well. A fish that is
// neither lit nor dark makes the answer false.
bool allFishDark(const Shot& s)
{
    for (const lcd::ElementInfo& e : lcd::kCatalogue)
        if (isSegment(e) && e.name.starts_with("Im_Fish") && !lcdOf().dark(s, e.id))
            return false;
    return true;
}

// Looks at all four places, the first one included, although a score uses only places 2 to 4.
// kUnreadable also fails the test, so a digit caught half drawn does not pass for a blank.
bool scorePlacesDark(const Shot& s)
{
    for (int place = 1; place <= 4; ++place)
        if (lcdOf().digit(s, place) != LcdReader::kBlank)
            return false;
    return true;
}

// Opens the file anew on each call, so a caller that polls sees what the program has written
// since. A store that cannot be opened gives the same empty text as an empty one.
QString storeText(const QTemporaryDir& config)
{
    QFile f(storeFile(config));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(MainScenario, StartTimeKeyGameAGameOverAndTheBestScoreOnTheNextRun)
{
    // Lives outside both sessions: the second run can find the best score only because it gets the
    // same directory, which is deleted when the test ends.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QuillfinProcess::Options options{runDir(), config.path(), QStringLiteral("dummy"), {}, {}};

    // Carried from the first run to the second. It stays -1 until the third miss is on the screen.
    int finalScore = -1;
    {
        DeviceSession session(options);
        session.start();

        // A fatal assertion inside a helper returns only from that helper. The wrapper makes it
        // end this test too, before anything uses a session that did not come up.
        ASSERT_NO_FATAL_FAILURE(playFromTheSplash(session));
        const Screen& screen = session.screen();

        {
            SCOPED_TRACE("start-up screen");
            const Screen::Wait w = screen.waitUntil([](const Shot& s) { return allSegmentsMismatch(s).isEmpty(); },
                                                    5000, QStringLiteral("main-all-segments"));
            // Fatal, because the steps below start from this screen and compare with it again.
            ASSERT_TRUE(w) << "differs from the all-segments screen: " << allSegmentsMismatch(w.last).toStdString()
                           << "\n"
                           << lcdOf().describe(w.last).toStdString() << "\nshot: " << w.savedAs.toStdString();
        }

        {
            SCOPED_TRACE("TIME held, then released");
            Desktop::mouseMove(session.toScreen(kTimeKeyCentre));
            Desktop::mouseDown();
            const Screen::Wait alarm = screen.waitUntil(
                [](const Shot& s) {
                    // "1200" alone would prove nothing, since the all-segments screen shows it
                    // too. The P.M. mark tells the two apart: it is dark on that screen, where
                    // A.M. is lit, and here it is the other way round.
                    return lcdOf().number(s) == QStringLiteral("1200") && lcdOf().lit(s, Element::Im_TimePM)
                           && lcdOf().dark(s, Element::Im_TimeAM) && lcdOf().lit(s, Element::Im_TimePP)
                           && allFishDark(s) && lcdOf().fishermanPlace(s) == 0;
                },
                3000, QStringLiteral("main-alarm"));
            // The key goes up before the result is judged, and the clock check below needs it
            // released whether or not the alarm time was seen.
            Desktop::mouseUp();
            EXPECT_TRUE(alarm) << "no alarm time 12:00 P.M. while TIME is held: "
                               << lcdOf().describe(alarm.last).toStdString();

            const Screen::Wait clock = screen.waitUntil(
                [](const Shot& s) {
                    const QTime now = QTime::currentTime();
                    const QString shown = lcdOf().number(s);
                    // The minute can turn between the shot and the reading of the time. With a
                    // shot from 9:59:59 judged at 10:00:00, the first candidate fails and the
                    // second, 9:59, matches.
                    for (const QTime t : {now, now.addSecs(-60)}) {
                        // The half of the day comes from the same candidate as the digits. Just
                        // after noon, 11:59 must go with A.M. while 12:00 goes with P.M.; just
                        // after midnight, the earlier candidate wraps to 23:59 and so to P.M.
                        if (shown == shownClock(t)
                            && lcdOf().lit(s, t.hour() < 12 ? Element::Im_TimeAM : Element::Im_TimePM)
                            && lcdOf().dark(s, t.hour() < 12 ? Element::Im_TimePM : Element::Im_TimeAM))
                            return true;
                    }
                    return false;
                },
                3000, QStringLiteral("main-clock"));
            EXPECT_TRUE(clock) << "the clock does not show " << shownClock(QTime::currentTime()).toStdString() << ": "
                               << lcdOf().describe(clock.last).toStdString();
        }

        {
            SCOPED_TRACE("ACL held, then released");
            Desktop::mouseMove(session.toScreen(kAclCentre));
            Desktop::mouseDown();
            const Screen::Wait blank = screen.waitUntil(
                [](const Shot& s) {
                    for (const lcd::ElementInfo& e : lcd::kCatalogue)
                        if (isSegment(e) && !lcdOf().dark(s, e.id))
                            return false;
                    return scorePlacesDark(s);
                },
                3000, QStringLiteral("main-acl-held"));
            Desktop::mouseUp();
            EXPECT_TRUE(blank) << "the LCD is not blank while ACL is held: "
                               << lcdOf().describe(blank.last).toStdString();
            // Besides checking ACL, this brings back the known screen that the drag and the start
            // of game A are compared with.
            const Screen::Wait all = screen.waitUntil([](const Shot& s) { return allSegmentsMismatch(s).isEmpty(); },
                                                      3000, QStringLiteral("main-acl-released"));
            EXPECT_TRUE(all) << "no all-segments screen after ACL: " << allSegmentsMismatch(all.last).toStdString();
        }

        {
            SCOPED_TRACE("a drag on the face");
            const QPoint before = session.origin();
            session.drag(QPoint(-60, 40));
            // The move must be exact: a window at (200, 100) has to end at (140, 140).
            EXPECT_EQ(session.origin(), before + QPoint(-60, 40)) << "the device did not follow the pointer";
            // The drag begins and ends on the face, so the unchanged screen also shows that it was
            // not taken for a key that starts something.
            const Screen::Wait still = session.screen().waitUntil(
                [](const Shot& s) { return allSegmentsMismatch(s).isEmpty(); }, 3000, QStringLiteral("main-dragged"));
            EXPECT_TRUE(still) << "the dragged device shows something else: "
                               << allSegmentsMismatch(still.last).toStdString();
        }

        // Game A from the all-segments screen: the ready screen with the best score, then the
        // fisherman.
        session.focus();
        const Screen& played = session.screen();
        // Read before the key is sent, so times counted from here include the sending. That can
        // only make the fisherman seem later, which the upper limit below has to allow for.
        const qint64 pressed = played.nowMs();
        Desktop::key(QStringLiteral("Left"));
        {
            SCOPED_TRACE("game A starts");
            // The ready screen stays while the fisherman comes and until the first fish enters.
            const Screen::Wait ready = played.waitUntil(
                [](const Shot& s) {
                    return lcdOf().lit(s, Element::Im_GameA) && lcdOf().dark(s, Element::Im_GameB)
                           && lcdOf().number(s) == shownScore(0) && lcdOf().dark(s, Element::Im_TimeAM)
                           && lcdOf().dark(s, Element::Im_TimePM) && lcdOf().dark(s, Element::Im_TimePP)
                           && allFishDark(s) && lcdOf().missesShown(s) == 0;
                },
                1500, QStringLiteral("main-game-ready"));
            ASSERT_TRUE(ready) << "no game-ready screen of game A with its best score 000: "
                               << lcdOf().describe(ready.last).toStdString()
                               << "\nshot: " << ready.savedAs.toStdString();
            // Begins with the shot already taken, since he may be on it. Further shots follow
            // until exactly one place shows him or a shot starts 1500 ms or more after the key.
            Shot man = ready.last;
            while (lcdOf().fishermanPlace(man) == 0 && man.startedMs - pressed < 1500)
                man = played.shot();
            ASSERT_EQ(lcdOf().fishermanPlace(man), 2)
                << "the fisherman is not at the middle place: " << lcdOf().describe(man).toStdString();
            // A shot started this long after the key should already show him (he comes at 150 ms).
            EXPECT_LE(man.startedMs - pressed, 550) << "the fisherman came late";
            // The lower limit uses the end of the shot and the upper one its start, because the
            // picture dates from somewhere between. A shot running from 140 to 170 ms may rightly
            // show him.
            EXPECT_GE(man.endedMs - pressed, 150) << "the fisherman came too early";
        }

        // The scripted player: watch the hooks and walk to the line where a fish is about to bite.
        constexpr int kCatches = 3;
        int score = 0;
        {
            SCOPED_TRACE("scripted player");
            const qint64 giveUp = played.nowMs() + 60000;
            Shot s;
            while (score < kCatches && played.nowMs() < giveUp) {
                s = played.shot();
                // A third miss would end the game, and the loop would then wait for catches that
                // cannot come.
                ASSERT_LT(lcdOf().missesShown(s), 3)
                    << "the game ended before the player caught " << kCatches << " fish";
                // score() gives -1 when the places show no score; taking the larger value keeps
                // the last good reading.
                score = std::max(score, lcdOf().score(s));
                const int man = lcdOf().fishermanPlace(s);
                const int line = lcdOf().lineAboutToBite(s);
                // Does nothing while his place is unclear or no fish is near biting; the next
                // round judges a new shot.
                if (man != 0 && line != 0 && line != man) {
                    Desktop::key(line < man ? QStringLiteral("Left") : QStringLiteral("Right"));
                    // Judge again only once the move is on the screen (a compositor adds a frame
                    // or two): a second key for the same fish would walk him past its line.
                    played.waitUntil([man](const Shot& moved) { return lcdOf().fishermanPlace(moved) != man; }, 300,
                                     QStringLiteral("main-player-move"));
                }
            }
            ASSERT_GE(score, kCatches) << "the player caught only " << score << " fish; "
                                       << lcdOf().describe(s).toStdString()
                                       << "\nshot: " << Screen::save(s, QStringLiteral("main-player")).toStdString();
        }

        // Hands off: the fish at the other lines get away, three misses end the game.
        {
            SCOPED_TRACE("three misses");
            int misses = 0;
            const Screen::Wait over = played.waitUntil(
                [&](const Shot& s) {
                    const int shown = lcdOf().missesShown(s);
                    // Markers come one at a time and never go away during the game.
                    EXPECT_GE(shown, misses) << "a miss marker went out: " << lcdOf().describe(s).toStdString();
                    EXPECT_LE(shown, misses + 1) << "two miss markers at once";
                    // With one mark shown, index 0 must be lit, with two, index 1, so the marks
                    // have to light in order. The test for zero comes first and keeps the index
                    // from going below the array.
                    EXPECT_TRUE(shown == 0 || lcdOf().lit(s, kMissMarkers[static_cast<std::size_t>(shown - 1)]));
                    misses = std::max(misses, shown);
                    const int shownScoreValue = lcdOf().score(s);
                    if (shownScoreValue >= 0) {
                        EXPECT_GE(shownScoreValue, score) << "the score went down";
                        score = std::max(score, shownScoreValue);
                    }
                    return shown == 3;
                },
                120000, QStringLiteral("main-misses"));
            ASSERT_TRUE(over) << "no third miss: " << lcdOf().describe(over.last).toStdString();
            finalScore = lcdOf().score(over.last);
            // Also stops the test on an unreadable score of -1, which the blink, the store and the
            // second run could not be compared with.
            ASSERT_GE(finalScore, kCatches) << lcdOf().describe(over.last).toStdString();
        }

        {
            SCOPED_TRACE("game-over blink");
            bool sawDark = false;
            bool sawScore = false;
            const Screen::Wait blink = played.waitUntil(
                [&](const Shot& s) {
                    // One shot catches only one phase of the blink, so both flags are kept across
                    // shots and the wait ends when each phase has been seen.
                    sawDark = sawDark || scorePlacesDark(s);
                    sawScore = sawScore || lcdOf().number(s) == shownScore(finalScore);
                    EXPECT_TRUE(scorePlacesDark(s) || lcdOf().number(s) == shownScore(finalScore))
                        << "the blink shows something else: " << lcdOf().describe(s).toStdString();
                    EXPECT_EQ(lcdOf().missesShown(s), 3);
                    return sawDark && sawScore;
                },
                8000, QStringLiteral("main-blink"));
            EXPECT_TRUE(blink) << "no blink between dark places and " << shownScore(finalScore).toStdString()
                               << " (dark seen: " << sawDark << ", score seen: " << sawScore << ")";
        }

        {
            SCOPED_TRACE("new best score stored");
            const QString expected = QStringLiteral("HiScoreA=%1").arg(finalScore);
            const qint64 until = played.nowMs() + 3000;
            // The program writes the store in its own time, so the file is polled. Whole lines are
            // compared: a score of 4 is not found in "HiScoreA=42".
            while (!storeText(config).split('\n').contains(expected) && played.nowMs() < until)
                QThread::msleep(50);
            EXPECT_TRUE(storeText(config).split('\n').contains(expected))
                << "store holds: " << storeText(config).toStdString();
            EXPECT_FALSE(storeText(config).contains(QStringLiteral("HiScoreB"))) << "game A touched game B's best";
        }

        // The store has been checked by now, so the result does not hang on how this run ends. It
        // must be over before the next one starts on the same configuration.
        session.process().stop();
    }

    // A new run with the same configuration: game A starts with the stored best score.
    {
        DeviceSession session(options);
        session.start();
        session.play();
        Desktop::key(QStringLiteral("Left"));
        const Screen::Wait best = session.screen().waitUntil(
            [&](const Shot& s) {
                // The final score is at least 3 here, so a run that lost the store and shows 000
                // cannot pass.
                return lcdOf().lit(s, Element::Im_GameA) && lcdOf().number(s) == shownScore(finalScore);
            },
            800, QStringLiteral("main-best-after-restart"));
        EXPECT_TRUE(best) << "the best score " << finalScore
                          << " is not shown: " << lcdOf().describe(best.last).toStdString();

        // Esc is the menu's Exit shortcut while the device window has the keyboard.
        Desktop::key(QStringLiteral("Escape"));
        EXPECT_TRUE(session.process().waitForExit(5000)) << "Esc did not end the program";
        // A crash would also satisfy the wait above; the exit code means something only after a
        // normal exit.
        EXPECT_TRUE(session.process().exitedNormally());
        EXPECT_EQ(session.process().exitCode(), 0);
    }
}

}  // namespace
}  // namespace quillfin::e2e
