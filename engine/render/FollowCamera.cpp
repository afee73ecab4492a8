/*
 * Moves its object after a target each LateUpdate; Goal works out the resting position, which is
 * then approached gradually or, without damping, taken at once.
 */
#include "engine/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/core/Time.h"

namespace engine {

ZV_REGISTER_COMPONENT(engine::FollowCamera)

void FollowCamera::Reflect(Reflector& r) {
  r.Field("target", target);
  r.Field("trackedObjectOffset", trackedObjectOffset);
  r.Field("screenPosition", screenPosition);
  r.Field("damping", damping);
}

bool FollowCamera::Goal(Vector3& goal) const {
  if (!target || !Owner()) return false;
  const Vector3 p = target->Position() + trackedObjectOffset;
  goal = {p.x, p.y, Owner()->Position().z};
  if (const auto* camera = Owner()->GetComponent<Camera>()) {
    const float halfHeight = camera->orthographicSize;
    const float halfWidth = halfHeight * static_cast<float>(Screen::width) / static_cast<float>(std::max(1, Screen::height));
    // The camera shifts opposite to the wanted framing: with a half width of 8 and
    // screenPosition.x at 0.75, it moves 4 units left and the target appears right of centre.
    goal.x -= (screenPosition.x - 0.5f) * 2 * halfWidth;
    goal.y -= (screenPosition.y - 0.5f) * 2 * halfHeight;
  }
  return true;
}

void FollowCamera::SnapToTarget() {
  Vector3 goal;
  if (Goal(goal)) Owner()->SetPosition(goal);
}

void FollowCamera::LateUpdate() {
  Vector3 goal;
  if (!Goal(goal)) return;
  if (damping <= 0) {
    Owner()->SetPosition(goal);
    return;
  }
  // Frame-rate independent: the same time always closes the same fraction.
  const float keep = std::exp(-Time::deltaTime / damping);
  const Vector3 now = Owner()->Position();
  Owner()->SetPosition(goal + (now - goal) * keep);
}

}  // namespace engine
