// The motion that answers what the child does to a part: a snap bounces, a part
// that does not fit wobbles and eases back off the house, an erased part puffs away.
// Motion is never state: Settle() brings a part to where its motion would leave it,
// so what is saved, and where the next motion starts, is the part at rest.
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
/// Ends every motion still playing on `part` (and on the child that takes its
/// colour) at its end: its size, angle, place and colour are then those at rest.
void Settle(engine::GameObject* part);
/// Leaves a picture of `part` (and its pictured children) that swells a little and
/// shrinks away; the part itself is the caller's to destroy, at once.
void PuffAway(const engine::GameObject* part);

}  // namespace game::feedback
