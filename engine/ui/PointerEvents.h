// What the event system tells the controls a finger did. A component that
// wants touches also derives from PointerHandler; the event system gives a
// press to the nearest handler above the touched graphic that takes presses,
// and a drag to the nearest one that takes drags.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
  int fingerId = 0;
  /// Screen pixels, origin top-left.
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  /// The topmost raycast target under the finger now (may be null).
  GameObject* hovered = nullptr;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  /// Press and release on the same control.
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine::ui
