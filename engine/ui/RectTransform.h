// The placement of a UI element inside its parent's rectangle, laid out by
// anchors (fractions of the parent), a pivot (fraction of itself), the
// pivot's offset from the anchors and the size beyond the anchors. Canvas units,
// y up inside the canvas; ScreenRect() gives pixels with the origin top-left.
// The object's localScale scales the element about its pivot (drawing and hits).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
  ZV_COMPONENT(RectTransform)
 public:
  /// Where a rectangle sits in canvas units: local point p (from the bottom-left
  /// corner, in the element's own units) lies at origin + scale * p.
  struct Frame {
    Vector2 origin;
    Vector2 scale{1, 1};
    Vector2 size;
    Rect CanvasRect() const { return {origin.x, origin.y, size.x * scale.x, size.y * scale.y}; }
  };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  /// Lower-left corner relative to the lower-left anchor.
  Vector2 OffsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  /// Upper-right corner relative to the upper-right anchor.
  Vector2 OffsetMax() const {
    return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
  }
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  /// Fills the parent, inset by `inset` canvas units on every side.
  void Stretch(float inset = 0);
  /// Fixed size at one anchor point, the pivot placed on it.
  void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotAt = {0.5f, 0.5f});

  /// Own size in canvas units (before scale).
  Vector2 Size() const { return GetFrame().size; }
  Frame GetFrame() const;
  /// In screen pixels, origin top-left, including the scale of the object and its parents.
  Rect ScreenRect() const;
  Vector2 ScreenCenter() const { return ScreenRect().Center(); }
  bool Contains(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
  /// A screen point in the element's own units, from its lower-left corner.
  Vector2 ScreenToLocal(Vector2 screenPoint) const;
  /// The canvas this element is drawn in, or null outside every canvas.
  Canvas* RootCanvas() const;
  /// Pixels per canvas unit (1 outside a canvas).
  float ScaleFactor() const;

  void Reflect(Reflector& r) override;

  /// The frame of any object: its rect, its canvas, or its parent's scaled.
  static Frame FrameOf(const GameObject* object);
  /// Canvas units to screen pixels for an object under `canvas` (null: identity).
  static Rect CanvasToScreen(const Rect& canvasRect, const Canvas* canvas);
};

}  // namespace engine
