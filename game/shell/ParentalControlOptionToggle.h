// Shows a panel of parental options while its toggle is on.
#pragma once

#include "engine/core/Core.h"

namespace engine::ui {
class Toggle;
}

namespace game {

class SoundManager;

class ParentalControlOptionToggle final : public engine::Component {
  ZV_COMPONENT(ParentalControlOptionToggle)
 public:
  engine::Ref<engine::ui::Toggle> toggle;
  engine::Ref<engine::GameObject> options;
  engine::Ref<SoundManager> sound;

  void Reflect(engine::Reflector& r) override;
  /// Bound to the toggle's change: keeps `options` in step with it.
  void Option();
};

}  // namespace game
