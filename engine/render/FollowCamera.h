// Keeps the camera on a target: each late step it glides towards the target's
// position plus an offset, settling exponentially with the damping time; the
// followed point can be framed off the middle of the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class FollowCamera final : public Component {
  ZV_COMPONENT(FollowCamera)
 public:
  Ref<GameObject> target;
  /// Added to the target's position; the camera's own depth is kept.
  Vector3 trackedObjectOffset;
  /// Where on the screen the followed point is kept, as fractions of the width
  /// and height from the bottom-left (the middle by default). Needs a Camera
  /// beside this component to know how much world the screen shows.
  Vector2 screenPosition{0.5f, 0.5f};
  /// Seconds for the remaining distance to shrink to about a third; 0 follows rigidly.
  float damping = 0.5f;

  /// Jumps straight to where the camera would settle.
  void SnapToTarget();

  void Reflect(Reflector& r) override;
  void LateUpdate() override;

 private:
  bool Goal(Vector3& goal) const;
};

}  // namespace engine
