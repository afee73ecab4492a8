// Makes a logo breathe: its scale grows and shrinks for as long as its scene lives.
#pragma once

#include "engine/core/Core.h"

namespace game {

class Logo final : public engine::Component {
  ZV_COMPONENT(Logo)
 public:
  /// The logo whose scale is animated.
  engine::Ref<engine::GameObject> _logo;
  /// Seconds of one grow (or one shrink).
  float duration = 1.0f;
  /// Peak scale relative to the starting scale.
  float scale = 1.05f;

  void Reflect(engine::Reflector& r) override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
