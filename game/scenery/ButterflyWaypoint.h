// A butterfly that flies its curved path for ever, one pass every five seconds.
// The points come in threes as TweenPath takes them: waypoint, the control point
// leaving the previous waypoint (the butterfly's start for the first), the control
// point arriving at the waypoint. End on the start point for a seamless loop.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {
class Tween;
}

namespace game {

class ButterflyWaypoint final : public engine::Component {
  ZV_COMPONENT(ButterflyWaypoint)
 public:
  static constexpr float kSecondsPerPass = 5.f;
  static constexpr int kPathResolution = 5;

  std::vector<engine::Vector3> _path;
  /// Where an editor would preview the path from; the game never reads it.
  engine::Vector3 gizmosPosition;

  /// The endless flight (null before Start or when the path is too short).
  const std::shared_ptr<engine::Tween>& Flight() const { return flight_; }

  void Start() override;
  void Reflect(engine::Reflector& r) override { r.Field("gizmosPosition", gizmosPosition); }

 private:
  std::shared_ptr<engine::Tween> flight_;
};

}  // namespace game
