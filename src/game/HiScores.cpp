#include "game/HiScores.h"

#include "game/Device.h"

namespace quillfin::game {

void HiScores::ReadAtStartup()
{
    GameState& s = d_.state_;
    d_.host_.storeCreate(kKey);
    // Read under the names the values have always been read by; the store matches names
    // without regard to case, so these find the values written as "HiScoreA"/"HiScoreB".
    s.HiScoreA = d_.host_.storeReadInteger("HiscoreA", s.HiScoreA);
    s.HiScoreB = d_.host_.storeReadInteger("HiscoreB", s.HiScoreB);
}

bool HiScores::Save(const std::string& ident, int value)
{
    return report(d_.host_.storeWriteInteger(ident, value));
}

bool HiScores::SaveBest(const std::string& ident, int value)
{
    return report(d_.host_.storeRaiseInteger(ident, value));
}

bool HiScores::report(const std::optional<std::string>& error)
{
    if (error) {
        d_.ReportError(*error);
        return false;
    }
    return true;
}

void HiScores::ResetHiScores()
{
    GameState& s = d_.state_;
    s.HiScoreA = 0;
    s.HiScoreB = 0;
    if (!Save("HiScoreA", s.HiScoreA))
        return;
    if (!Save("HiScoreB", s.HiScoreB))
        return;
    d_.host_.beep();
}

}  // namespace quillfin::game
