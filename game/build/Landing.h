// Where a new part lands. Door, window and garden pieces of one kind share a spawn
// point; a new one that would lie over more than a fifth of a part already placed
// moves to the nearest spot inside the arrival area where it covers none that much.
//
//   const engine::Rect box = Landing::WorldBox(*part);
//   part->SetPosition(part->Position() + Landing::FreeOffset(box, Landing::PlacedBoxes(*area, part), arrival, keepClear));
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Rect.h"

namespace game::Landing {

/// The most of a placed part's box a new part may cover where it lands.
inline constexpr float kMostCovered = 0.2f;

/// The world box around every active sprite of `part` and its children (empty without one).
engine::Rect WorldBox(const engine::GameObject& part);
/// The boxes of the parts standing in `area` (its direct children), leaving out `newPart`
/// and the sky behind everything. A part still popping in ends its pop first.
std::vector<engine::Rect> PlacedBoxes(engine::GameObject& area, const engine::GameObject* newPart);
/// How far to move a part whose box is `box` so that it covers at most a fifth of each
/// placed box, stays whole inside `arrival` (when that is given) and clear of every
/// `keepClear` box: zero when it is free where it is, else the nearest such move; where
/// there is none, the move that covers the placed parts least.
engine::Vector2 FreeOffset(const engine::Rect& box, const std::vector<engine::Rect>& placed,
                           const engine::Rect& arrival, const std::vector<engine::Rect>& keepClear = {});

}  // namespace game::Landing
