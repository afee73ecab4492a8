/*
 * Converts between world and screen positions for an orthographic view, and finds the active
 * camera whose position and size supply that view.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {

ZV_REGISTER_COMPONENT(engine::Camera)

float CameraView::PixelsPerUnit() const {
  // The floor keeps a zero or negative size from dividing by zero. Size 5 on a 1080-pixel-high
  // screen gives 108 pixels per unit.
  const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return static_cast<float>(screenHeight) / (2.f * size);
}

Vector3 CameraView::WorldToScreen(Vector3 world) const {
  const float ppu = PixelsPerUnit();
  // Screen y grows downwards, hence the subtraction. ScreenToWorld must stay the exact inverse of
  // this.
  return {(world.x - position.x) * ppu + screenWidth * 0.5f, screenHeight * 0.5f - (world.y - position.y) * ppu,
          world.z - position.z};
}

Vector3 CameraView::ScreenToWorld(Vector3 screen) const {
  const float ppu = PixelsPerUnit();
  return {(screen.x - screenWidth * 0.5f) / ppu + position.x, (screenHeight * 0.5f - screen.y) / ppu + position.y,
          screen.z + position.z};
}

Camera* Camera::Main() {
  if (!World::HasCurrent()) return nullptr;
  Camera* found = nullptr;
  World::Current().WalkActive([&](GameObject* o) {
    if (auto* c = o->GetComponent<Camera>(); c && c->Enabled()) found = c;
    // Returning false once a camera is found ends the walk, so the first one wins.
    return !found;
  });
  return found;
}

CameraView Camera::View() const {
  CameraView view;
  if (Owner()) view.position = Owner()->Position();
  view.orthographicSize = orthographicSize;
  view.screenWidth = Screen::width;
  view.screenHeight = Screen::height;
  return view;
}

void Camera::Reflect(Reflector& r) { r.Field("orthographicSize", orthographicSize); }

}  // namespace engine
