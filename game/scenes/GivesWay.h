// Keeps one element out of another's way: while `other` is shown, or any of the
// `whileOn` toggles is on, `self` hides (the build screen's zoom gives its place to the
// garden tools, and on a short phone the zoom and save to the open side panel).
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace engine::ui {
class Toggle;
}

namespace game {

class GivesWay final : public engine::Component {
  ZV_COMPONENT(GivesWay)
 public:
  engine::Ref<engine::GameObject> self;
  engine::Ref<engine::GameObject> other;
  std::vector<engine::Ref<engine::ui::Toggle>> whileOn;

  void Set(engine::GameObject* yielding, engine::GameObject* shown) {
    self = yielding;
    other = shown;
  }
  void Update() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
