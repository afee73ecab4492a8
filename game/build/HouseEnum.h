// Marks a house base with its style, so that the base and the anchors inside it
// know which walls and roofs belong there.
#pragma once

#include "engine/core/Core.h"
#include "game/build/HouseType.h"

namespace game {

class HouseEnum final : public engine::Component {
  ZV_COMPONENT(HouseEnum)
 public:
  HouseType type = HouseType::Bungalow;

  void Reflect(engine::Reflector& r) override { r.Enum("type", type, kHouseTypeNames); }
};

}  // namespace game
