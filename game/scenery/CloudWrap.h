// A cloud that sails across the sky for ever: it drifts towards +x at an even
// speed and, at `maxX`, comes back in at `minX` (both in its parent's space, so
// a parallax layer can carry it). Place it so both ends lie out of sight.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {
class Tween;
}

namespace game {

class CloudWrap final : public engine::Component {
  ZV_COMPONENT(CloudWrap)
 public:
  /// Units of its parent's space per second.
  float speed = 0.15f;
  /// Local x where the cloud comes back in, and where it leaves.
  float minX = -20.f;
  float maxX = 20.f;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void StartLeg();
  std::shared_ptr<engine::Tween> leg_;
};

}  // namespace game
