#include "app/DeviceWindowAnnouncer.h"

namespace quillfin::app {

using lcd::Element;

namespace {

// The four places as shown: a digit, or a space where the place is empty.
std::string shownDigits(const lcd::Lcd& lcd)
{
    std::string digits;
    for (Element place : {Element::Im_NumPos1, Element::Im_NumPos2, Element::Im_NumPos3, Element::Im_NumPos4}) {
        const int glyph = lcd.lit(place) ? lcd.picture(place) : lcd::Lcd::kNoGlyph;
        digits += glyph == lcd::Lcd::kNoGlyph ? ' ' : static_cast<char>('0' + glyph);
    }
    return digits;
}

std::string trimmed(std::string s)
{
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string DeviceWindowAnnouncer::text(const lcd::Lcd& lcd, const game::GameState& state)
{
    const bool am = lcd.lit(Element::Im_TimeAM);
    const bool pm = lcd.lit(Element::Im_TimePM);
    const std::string digits = shownDigits(lcd);
    // The ACL key's own picture goes while it is held down.
    if (!lcd.lit(Element::Puls_ACL))
        return "ACL held, the screen is blank";
    if (state.Mode == 1 || state.Mode == 2) {
        const std::string game = state.Mode == 1 ? "Game A" : "Game B";
        const int best = state.Mode == 1 ? state.HiScoreA : state.HiScoreB;
        if (!state.Playing)
            return "Game over, " + game + ", score " + std::to_string(state.Score) + ", best score "
                   + std::to_string(best);
        return game + ", score " + std::to_string(state.Score) + ", misses " + std::to_string(state.MissCount)
               + ", best score " + std::to_string(best);
    }
    if (state.Mode == 3 && lcd.lit(Element::Puls_Time))
        return "All segments shown";
    // The clock, or the alarm time while TIME is held (its key's picture goes while it is down):
    // hours and minutes with A.M. or P.M.
    if (am != pm && !trimmed(digits).empty())
        return std::string(lcd.lit(Element::Puls_Time) ? "Time " : "Alarm time ") + trimmed(digits.substr(0, 2)) + ":"
               + digits.substr(2) + (am ? " A.M." : " P.M.");
    return trimmed(digits).empty() ? std::string("Clock") : "Shows " + trimmed(digits);
}

}  // namespace quillfin::app
