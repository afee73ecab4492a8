// Makes things from catalogue data: the picture buttons of a selection panel,
// the swatches of the colour panel, and the parts spawned into the building.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Rect.h"
#include "game/build/Catalogue.h"
#include "game/build/Landing.h"

namespace game {

class Subscriber;

class Instantiator final : public engine::Component {
  ZV_COMPONENT(Instantiator)
 public:
  static inline engine::Ref<Instantiator> Instance;
  /// The world area where new parts arrive whole in view, and boxes in it they keep clear of
  /// (the corner controls); a door, window or garden piece that would lie over a placed part
  /// lands at the nearest free spot in there. Empty: near its spawn point.
  engine::Rect arrivalArea;
  std::vector<engine::Rect> keepClear;

  void Awake() override { Instance = this; }

  /// One picture button per catalogue entry, in catalogue order, under `parent`.
  void CreateSelection(const CategoryObjectData& categoryData, const engine::GameObject* categoryButton,
                       engine::GameObject* parent, bool isSingle);
  /// One swatch per palette colour; the white swatch gets `markerTemplate`.
  void CreateColorSelection(const ColorObjectData& categoryData, engine::GameObject* parent,
                            const engine::GameObject* markerTemplate);
  /// Spawns the part pictured by `newName` (the pressed button's picture holder).
  engine::GameObject* CreateObjectFromSelection(Subscriber* subscriber, const CategoryObjectData& category,
                                                const std::string& location, engine::GameObject* parent,
                                                engine::GameObject* newName, const std::string& tag, int layer,
                                                bool isTemplate, bool isProp, float zPos);

  /// The first active object tagged as a selection marker, in the scene's search
  /// order, outside the building area `area` (which holds only parts).
  static engine::GameObject* MarkerOutside(const engine::GameObject* area);

  /// True when the colour is white to within float noise.
  static bool IsWhite(engine::Color c);

 private:
  void LandInFreeSpace(engine::GameObject* part, engine::GameObject* area);

  Landing::Ground ground_;  // the parts standing in the building area, between landings
};

}  // namespace game
