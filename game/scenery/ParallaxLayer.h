// One background layer that copies a share of the camera's sideways movement:
// 0 stays put in the world, 1 stays fixed on the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class ParallaxLayer final : public engine::Component {
  ZV_COMPONENT(ParallaxLayer)
 public:
  float parallaxFactor = 0;

  /// Applies one camera move (old x minus new x).
  void Move(float delta);
  void Reflect(engine::Reflector& r) override { r.Field("parallaxFactor", parallaxFactor); }
};

}  // namespace game
