// Sits on the camera and tells its followers how far the camera moved sideways
// since the last frame, so background layers can drift at their own rates.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace game {

/// The shape of a follower: the camera's last move along x, as old x minus new x.
using ParallaxCameraDelegate = std::function<void(float deltaMovement)>;

class ParallaxCamera final : public engine::Component {
  ZV_COMPONENT(ParallaxCamera)
 public:
  /// Called once per frame in which the camera's world x changed.
  engine::Event<float> onCameraTranslate;
  /// The camera's world x at the last check.
  float oldPosition = 0;

  void Start() override;
  void Update() override;
};

}  // namespace game
