// The start of a game: the ready screen from wherever the device was, the start sequence ms by
// ms, the fisherman's legs, and the first ticks' speed after a fast game.
#include "DeviceFixture.h"

#include <sstream>

using namespace quillfin;
using namespace quillfin::testing;
using game::Key;
using game::MouseButton;
using E = lcd::Element;

namespace {

class GameStartTest : public DeviceTest {
protected:
    // What the LCD changes, one line per millisecond in which something changed, stamped from
    // the moment of the call: "150 +Im_Man2 +Im_Man2B", "1050 Im_NumPos3=0".
    std::string traceFor(timing::TimeMs ms)
    {
        std::string before = lcdState();
        std::ostringstream out;
        for (timing::TimeMs t = 1; t <= ms; ++t) {
            advance(1);
            const std::string now = lcdState();
            if (now != before)
                out << t << changes(before, now) << '\n';
            before = now;
        }
        return out.str();
    }

    // Every segment and digit place, one character each: '.' dark, '#' lit, a digit or '_'.
    std::string lcdState() const
    {
        std::string out;
        for (const auto& e : lcd::kCatalogue) {
            if (e.kind == lcd::Kind::Segment)
                out += lit(e.id) ? '#' : '.';
            else if (e.kind == lcd::Kind::DigitPlace)
                out += !lit(e.id) ? '.' : device.lcd().picture(e.id) < 0 ? '_' : char('0' + device.lcd().picture(e.id));
        }
        return out;
    }
    static std::string changes(const std::string& was, const std::string& is)
    {
        std::string out;
        std::size_t i = 0;
        for (const auto& e : lcd::kCatalogue) {
            if (e.kind != lcd::Kind::Segment && e.kind != lcd::Kind::DigitPlace)
                continue;
            if (was[i] != is[i]) {
                // Appended piece by piece: GCC 12 warns falsely of overlapping copies in chains
                // of std::string's operator+ (its bug 105329).
                out += e.kind == lcd::Kind::Segment ? (is[i] == '#' ? " +" : " -") : " ";
                out += e.name;
                if (e.kind == lcd::Kind::DigitPlace) {
                    out += '=';
                    out += is[i];
                }
            }
            ++i;
        }
        return out;
    }

    // Plays game A to its end with the score at `score`: the third miss, at line 3.
    void endGameAt(int score)
    {
        key(Key::Left);
        advance(1050);
        s.Score = score - 1;
        light(E::Im_Fish24);  // a catch at the fisherman's place brings the score to `score`
        advance(device.timers().TimerGioco.Interval() + 440);
        ASSERT_EQ(s.Score, score);
        s.MissCount = 2;
        light(E::Im_Fish35);
        for (int ms = 0; ms < 500 && !device.timers().TimerMiss.Enabled(); ++ms)
            advance(1);
        ASSERT_TRUE(device.timers().TimerMiss.Enabled());
        advance(1980);
        ASSERT_TRUE(device.timers().TimerBlink.Enabled());
    }
};

// From the clock, game B: the ready screen with the best score at once, the fisherman at the
// middle 150 ms later with his second leg picture and the tick started, his legs swapping every
// 250 ms, and the score 0 in place of the best score at 1050 ms.
TEST_F(GameStartTest, TheStartSequenceMsByMs)
{
    s.HiScoreB = 42;
    device.Puls_TimeMouseDown(MouseButton::Left);
    device.Puls_TimeMouseUp(MouseButton::Left);
    advance(5);
    host.calls.clear();

    device.FormKeyDown(Key::Right);
    EXPECT_EQ(device.lcd().describeLit(), "Im_Stick1 Im_Stick2 Im_Stick3 Im_NumPos1=_ Im_NumPos2=0 Im_NumPos3=4 "
                                          "Im_NumPos4=2 Im_Note Im_GameB");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"play:0@0"}));
    EXPECT_TRUE(s.Playing);
    EXPECT_FALSE(s.CanMove);
    EXPECT_EQ(s.FishLimit, 2);
    device.FormKeyUp(Key::Right);

    EXPECT_EQ(traceFor(1300), "150 +Im_Man2 +Im_Man2B\n"
                              "270 +Im_Fish0\n"
                              "390 +Im_Fish11 -Im_Fish0\n"
                              "400 +Im_Man2A -Im_Man2B\n"
                              "650 -Im_Man2A +Im_Man2B\n"
                              "900 +Im_Man2A -Im_Man2B\n"
                              "1050 Im_NumPos3=0 Im_NumPos4=0\n"
                              "1110 -Im_Fish11 +Im_Fish12\n"
                              "1150 -Im_Man2A +Im_Man2B\n");
    EXPECT_TRUE(s.CanMove);
    EXPECT_EQ(s.ManPos, 2);
    EXPECT_FALSE(device.timers().TimerStart.Enabled()) << "the start's second event is its last";
}

// Up to the score's showing the level is the start's 2, so a second fish may enter; from then
// on it follows the score, 1 for 0.
TEST_F(GameStartTest, TheLevelIsTwoUntilTheScoreShows)
{
    key(Key::Left);
    advance(1049);
    EXPECT_EQ(s.FishLimit, 2);
    advance(1);
    EXPECT_EQ(s.FishLimit, 1);
}

class ReadyScreen;

struct Before {
    const char* name;
    void (ReadyScreen::*setUp)();
};

void PrintTo(const Before& b, std::ostream* os)
{
    *os << b.name;
}

class ReadyScreen : public GameStartTest, public ::testing::WithParamInterface<Before> {
public:
    void allSegments() {}
    void clock()
    {
        device.Puls_TimeMouseDown(MouseButton::Left);
        device.Puls_TimeMouseUp(MouseButton::Left);
        advance(700);
    }
    void blink()
    {
        endGameAt(5);
        advance(500);  // the best score showing, its digits lit
    }
};

// Whatever was showing, the ready screen is the same and nothing of what ran before goes on
// writing to it.
TEST_P(ReadyScreen, IsTheSameFromAnywhere)
{
    s.HiScoreA = 9;
    (this->*GetParam().setUp)();
    device.FormKeyDown(Key::Left);
    device.FormKeyUp(Key::Left);
    const std::string ready = "Im_Stick1 Im_Stick2 Im_Stick3 Im_NumPos1=_ Im_NumPos2=0 Im_NumPos3=0 Im_NumPos4=9 "
                              "Im_Note Im_GameA";
    EXPECT_EQ(device.lcd().describeLit(), ready);
    EXPECT_FALSE(device.timers().TimerClock.Enabled());
    EXPECT_FALSE(device.timers().TimerBlink.Enabled());
    advance(149);
    EXPECT_EQ(device.lcd().describeLit(), ready);
    advance(1);
    std::string withFisherman = "Im_Man2 Im_Man2B ";
    withFisherman += ready;
    EXPECT_EQ(device.lcd().describeLit(), withFisherman);
    advance(899);
    EXPECT_EQ(number(), " 009");
}

INSTANTIATE_TEST_SUITE_P(From, ReadyScreen,
                         ::testing::Values(Before{"all_segments", &ReadyScreen::allSegments},
                                           Before{"clock", &ReadyScreen::clock}, Before{"blink", &ReadyScreen::blink}),
                         [](const auto& info) { return std::string(info.param.name); });

// ACL in the start stops it where it stands: in the first 150 ms the fisherman never comes,
// in the following 900 ms the score never replaces the best score; nothing runs after it.
TEST_F(GameStartTest, AclCutsTheStartShort)
{
    for (timing::TimeMs at : {100, 600}) {
        SCOPED_TRACE(at);
        key(Key::Left);
        advance(at);
        device.Puls_ACLMouseDown(MouseButton::Left);
        device.Puls_ACLMouseUp(MouseButton::Left);
        const std::string allSegments = device.lcd().describeLit();
        EXPECT_EQ(vt.scheduler().nextDue(), std::nullopt);
        advance(3000);
        EXPECT_EQ(device.lcd().describeLit(), allSegments);
    }
}

// The tick starts at the interval it has: after a game that passed 100 points, that game's last
// speed, 107 ms, until the score 0 shows at 1050 ms and brings it back to 120 ms. The first game
// of a run starts at 120 ms.
TEST_F(GameStartTest, AGameAfterOneAbove100PointsTicksAtTheLastSpeedUntil000Shows)
{
    std::vector<timing::TimeMs> ticks;
    timing::TimeMs pressed = 0;
    device.watchTicks([&] { ticks.push_back(vt.now() - pressed); }, {});

    key(Key::Left);
    advance(700);
    EXPECT_EQ(ticks, (std::vector<timing::TimeMs>{270, 390, 510, 630})) << "the first game of a run";
    device.Puls_ACLMouseDown(MouseButton::Left);
    device.Puls_ACLMouseUp(MouseButton::Left);

    endGameAt(150);
    ASSERT_EQ(device.timers().TimerGioco.Interval(), 107);
    ticks.clear();
    pressed = vt.now();
    key(Key::Left);
    advance(1500);
    EXPECT_EQ(ticks, (std::vector<timing::TimeMs>{257, 364, 471, 578, 685, 792, 899, 1006, 1170, 1290, 1410}));
    EXPECT_EQ(number(), " 000");
}

}  // namespace
