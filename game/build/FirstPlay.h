// Whether the child's guided first play is behind them: the "tutorial" preference,
// set once Tobrik has built the first house with them. Until then the build panels
// lock after each pick, the first base is the bungalow, and no banner shows.
#pragma once

#include "engine/core/Prefs.h"

namespace game {

inline constexpr const char* kTutorialKey = "tutorial";

inline bool TutorialDone() { return engine::Prefs::HasKey(kTutorialKey); }

}  // namespace game
