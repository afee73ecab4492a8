// The orthographic camera that the world is drawn through. The main camera is
// the first active one; without one the world is seen from the origin.
//
// Screen points are pixels, origin top-left, y down. A screen point's z is the
// distance in front of the camera, so ScreenToWorld(WorldToScreen(p)) == p.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// What a camera sees, as plain numbers (also the view used when there is no camera).
struct CameraView {
  Vector3 position{0, 0, -10};
  float orthographicSize = 5.f;
  int screenWidth = 1920;
  int screenHeight = 1080;

  /// Screen pixels per world unit.
  float PixelsPerUnit() const;
  Vector3 WorldToScreen(Vector3 world) const;
  Vector3 ScreenToWorld(Vector3 screen) const;
};

class Camera final : public Component {
  ZV_COMPONENT(Camera)
 public:
  /// Half the height of the view in world units.
  float orthographicSize = 5.f;

  /// The first active camera, or null.
  static Camera* Main();

  /// The camera's view of the current screen (Screen::width/height).
  CameraView View() const;
  Vector3 WorldToScreen(Vector3 world) const { return View().WorldToScreen(world); }
  Vector3 ScreenToWorld(Vector3 screen) const { return View().ScreenToWorld(screen); }

  void Reflect(Reflector& r) override;
};

}  // namespace engine
