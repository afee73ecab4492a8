// The motion that answers what the child does to a part: a snap bounces, a part
// that does not fit wobbles and eases back off the house, an erased part puffs away.
#pragma once

#include "engine/core/Core.h"

namespace game::feedback {

inline constexpr float kBounceSeconds = 0.35f;
inline constexpr float kWobbleSeconds = 0.45f;
inline constexpr float kWobbleDegrees = 9.f;
inline constexpr float kEaseBackSeconds = 0.45f;
inline constexpr float kPuffSeconds = 0.3f;

/// A springy little bounce of a part that has just clicked into place.
void SnapBounce(engine::GameObject* part);
/// A gentle "no": the part wobbles, then glides to `distance` from `anchor`, off the house.
void TurnAway(engine::GameObject* part, const engine::GameObject* anchor, float distance);
/// Leaves a picture of `part` (and its pictured children) that swells a little and
/// shrinks away; the part itself is the caller's to destroy, at once.
void PuffAway(const engine::GameObject* part);

}  // namespace game::feedback
