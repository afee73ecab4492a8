// Keeps one element out of another's way: while `other` is shown, `self` hides
// (the build screen's zoom gives its place to the garden tools).
#pragma once

#include "engine/core/Core.h"

namespace game {

class GivesWay final : public engine::Component {
  ZV_COMPONENT(GivesWay)
 public:
  engine::Ref<engine::GameObject> self;
  engine::Ref<engine::GameObject> other;

  void Set(engine::GameObject* yielding, engine::GameObject* shown) {
    self = yielding;
    other = shown;
  }
  void Update() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
