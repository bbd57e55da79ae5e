// What a screen reader is told for each kind of screen the device shows.
#include "app/DeviceWindowAnnouncer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace quillfin::app::testing {
namespace {

using lcd::Element;

// One row of the table: what the LCD shows, the game state beside it and the sentence expected for
// the two.
struct Screen {
    const char* what;
    int mode;
    bool playing;
    int score, misses, bestA, bestB;
    const char* digits;  // four places, ' ' for an empty one
    bool am, pm;
    bool timeDown, aclDown;
    const char* told;
};

lcd::Lcd lcdOf(const Screen& s)
{
    lcd::Lcd lcd;
    // A button's picture is lit while the button is up, so a held button is a dark one.
    lcd.setLit(Element::Puls_Time, !s.timeDown);
    lcd.setLit(Element::Puls_ACL, !s.aclDown);
    lcd.setLit(Element::Im_TimeAM, s.am);
    lcd.setLit(Element::Im_TimePM, s.pm);
    const Element places[] = {Element::Im_NumPos1, Element::Im_NumPos2, Element::Im_NumPos3, Element::Im_NumPos4};
    for (int i = 0; i < 4; ++i) {
        const char c = s.digits[i];
        lcd.setLit(places[i], c != ' ');
        // The picture number is the digit itself: '9' gives 9. An empty place is both dark and
        // without a glyph, as the leading one in " 941".
        lcd.setPicture(places[i], c == ' ' ? lcd::Lcd::kNoGlyph : c - '0');
    }
    return lcd;
}

TEST(DeviceWindowAnnouncer, TellsTheTimeTheGameAndItsEnd)
{
    // The state is given no time, so the clock rows can get theirs only from the digits and the
    // A.M. or P.M. mark. Game B has 30 and 44 as best scores and must tell 44, its own. A game
    // mode with playing false is told as game over, without the misses. Holding ACL wins over a
    // game still being played.
    const Screen screens[] = {
        {"clock, morning", 0, false, 0, 0, 0, 0, " 941", true, false, false, false, "Time 9:41 A.M."},
        {"clock, after noon", 0, false, 0, 0, 0, 0, "1205", false, true, false, false, "Time 12:05 P.M."},
        {"alarm time while TIME is held", 0, false, 0, 0, 0, 0, "1200", false, true, true, false,
         "Alarm time 12:00 P.M."},
        {"game A", 1, true, 12, 1, 30, 0, " 012", false, false, false, false,
         "Game A, score 12, misses 1, best score 30"},
        {"game B", 2, true, 3, 0, 30, 44, " 003", false, false, false, false,
         "Game B, score 3, misses 0, best score 44"},
        {"game over, the best score blinking", 1, false, 31, 3, 31, 0, " 031", false, false, false, false,
         "Game over, Game A, score 31, best score 31"},
        {"all segments", 3, false, 0, 0, 0, 0, "1200", true, false, false, false, "All segments shown"},
        {"ACL held in a game", 1, true, 5, 0, 0, 0, "    ", false, false, false, true, "ACL held, the screen is blank"},
    };
    for (const Screen& s : screens) {
        // Names the row in a failure message; the check below is an EXPECT, so the remaining rows
        // still run.
        SCOPED_TRACE(s.what);
        // Made anew for each row, so nothing carries over from the one before.
        game::GameState state;
        state.Mode = s.mode;
        state.Playing = s.playing;
        state.Score = s.score;
        state.MissCount = s.misses;
        state.HiScoreA = s.bestA;
        state.HiScoreB = s.bestB;
        EXPECT_EQ(DeviceWindowAnnouncer::text(lcdOf(s), state), std::string(s.told));
    }
}

}  // namespace
}  // namespace quillfin::app::testing
