// How the parts of a building become the records a saved file keeps, and records
// become parts again. The save, the draft and the viewing screen all go through it,
// so a house comes back exactly as it was kept, wherever it was kept.
//
//   std::vector<GODetails> records = PartRecords::Collect(*building);   // at rest
//   for (const GODetails& r : records) PartRecords::Rebuild(r, "Walls", true, files, spritePart, building);
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "game/build/PartCategories.h"
#include "game/persistence/GODetails.h"

namespace game {

class PartRecords {
 public:
  /// The order a building's parts are written in: the one-of-a-kind parts first, the
  /// base leading, since the walls and roof on its anchors move with it.
  static constexpr std::array<const PartCategory*, 8> kSavedOrder = {
      &parts::kBase,   &parts::kRoof, &parts::kWall,   &parts::kFoundation,
      &parts::kBackground, &parts::kDoor, &parts::kWindow, &parts::kGarden};

  /// The parts of `building` by category, in the saved order; each category's in the
  /// scene's own search order. One walk of the building, not of the whole scene.
  static std::array<std::vector<engine::GameObject*>, kSavedOrder.size()> Find(const engine::GameObject& building);

  /// The record `part` keeps, as it stands now; nothing for a part without a picture of its own.
  static std::optional<GODetails> Read(const engine::GameObject& part);

  /// One record per part of `building`, in the saved order. The house is read at rest:
  /// every motion still playing ends first, the base's before the rest. A part without
  /// a picture of its own is no part of the house. `missingSingles` receives the
  /// categories of one-of-a-kind parts the building lacks.
  static std::vector<GODetails> Collect(const engine::GameObject& building,
                                        std::vector<const PartCategory*>* missingSingles = nullptr);

  /// Makes again, under `building`, the part `record` keeps when `folder` holds it:
  /// its picture on a copy of `spritePart` (`isSprite`), else a copy of its template,
  /// then given the record's name, size, tint and layer. `files` is the folder's
  /// listing. Null when the record is not of this folder (or cannot be made: no
  /// generic sprite part, a template with no picture of its own).
  static engine::GameObject* Rebuild(const GODetails& record, std::string_view folder, bool isSprite,
                                     const std::set<std::string>& files, const engine::GameObject* spritePart,
                                     engine::GameObject* building);

  /// Gives a part made again what its record keeps: name, size, tint and layer, and
  /// the tint of the child that took the paint.
  static void Apply(engine::GameObject* part, const GODetails& record);
};

}  // namespace game
