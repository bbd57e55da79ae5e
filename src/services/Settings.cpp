/*
 * Keeps the mute preference as an integer in the per-user store: a missing value reads as 0, not
 * muted, and any nonzero one as muted.
 */
#include "services/Settings.h"

#include "game/HiScores.h"

#include <utility>

namespace quillfin::services {

Settings::Settings() { store_.Create(game::HiScores::kKey); }

#ifndef _WIN32
Settings::Settings(std::string iniPath) : store_(std::move(iniPath)) { store_.Create(game::HiScores::kKey); }
#endif

bool Settings::muted() const { return store_.ReadInteger({}, kMute, 0) != 0; }

std::optional<std::string> Settings::setMuted(bool muted) { return store_.WriteInteger({}, kMute, muted ? 1 : 0); }

}  // namespace quillfin::services
