// Turns this frame's touches into presses, clicks and drags on the UI, and
// tells game code which fingers are on the UI so the world can ignore them.
//
// One is current (the latest enabled); a Canvas makes one if the scene has none.
// Each frame it finds the topmost raycast target under every finger (canvas
// order, then drawing order; inactive objects, disabled graphics, canvas groups
// that do not block, and touches outside masks are skipped), gives the press
// to the nearest control above it and reports a click when the finger lifts
// on the same control. A finger that travels past the drag threshold starts a
// drag on the nearest draggable (slider, scroll view); when that is another
// control than the pressed one, the press is cancelled.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class EventSystem final : public Component {
  ZV_COMPONENT(EventSystem)
 public:
  EventSystem() = default;
  EventSystem(const EventSystem& other)
      : Component(other), dragThreshold(other.dragThreshold), touchFilter(other.touchFilter) {}

  /// Screen pixels at 160 dpi (scaled with the screen's density).
  float dragThreshold = 10;
  /// While set, a touch that begins on an element it refuses (given the element hit
  /// and the point) is swallowed there: nothing is pressed or dragged, and the
  /// finger still counts as over the interface. Unset, every element takes touches.
  std::function<bool(const GameObject* hit, Vector2 point)> touchFilter;

  static EventSystem* Current();
  /// Makes a root "EventSystem" object when the scene has none.
  static void EnsureExists();

  /// True while the finger (-1: the first touch, else the mouse) is over a raycast
  /// target, or its touch began on one.
  bool IsPointerOverGameObject(int fingerId = -1) const;
  /// The control pressed last (null after a touch on nothing).
  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object) { selected_ = object; }

  /// The topmost raycast target at a screen point, or null.
  static GameObject* Raycast(Vector2 screenPoint);
  /// Every raycast target at the point, topmost first.
  static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);

  /// Reads this frame's touches and sends the events (the engine calls it at the
  /// start of every frame).
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override { r.Field("dragThreshold", dragThreshold); }

 private:
  struct Pointer {
    Ref<Component> press;
    Ref<Component> drag;
    Vector2 pressPosition;
    bool dragging = false;
    bool beganOverUi = false;
    bool down = false;
  };
  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
};

}  // namespace engine::ui
