// A cloud that drifts from where it stands towards the middle of the world
// (x = 0) for six minutes, then rests there. Each activation starts a new drift
// from wherever the cloud is.
// No scene places it (the build scene's clouds wrap with CloudWrap); only its tests make one.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Tween;
}

namespace game {

class CloudMove final : public engine::Component {
  ZV_COMPONENT(CloudMove)
 public:
  static constexpr float kTargetX = 0.f;
  static constexpr float kSeconds = 360.f;

  /// The drift started by the latest activation (null before the first).
  const std::shared_ptr<engine::Tween>& Drift() const { return drift_; }

  void OnEnable() override;

 private:
  std::shared_ptr<engine::Tween> drift_;
};

}  // namespace game
