/*
 * Turns anchors, pivot, offset and size into a frame in canvas units, and from there into screen
 * pixels and back. GetFrame and FrameOf call each other up the parent chain until they reach a
 * root canvas, an object without an owner or the screen itself. Nothing is cached, so a changed
 * field or parent shows in the next call, and the cost of a call grows with depth.
 */
#include "engine/ui/RectTransform.h"

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Moves the lower-left corner and leaves the upper-right one in place. With a centred pivot, width
// 100 and position 0, raising the x offset from -50 to -30 gives width 80 and position 10, so the
// right edge stays at 50.
void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 offset = value - OffsetMin();
  sizeDelta = sizeDelta - offset;
  anchoredPosition = anchoredPosition + Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
}

// The mirror case: the size grows by the change and the pivot moves by its own fraction of it,
// which keeps the lower-left corner fixed.
void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 offset = value - OffsetMax();
  sizeDelta = sizeDelta + offset;
  anchoredPosition = anchoredPosition + Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

// With anchors at the parent's corners, sizeDelta ends at minus twice the inset: an inset of 10 in
// a parent 300 wide leaves 280.
void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsetMin({inset, inset});
  SetOffsetMax({-inset, -inset});
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotAt) {
  anchorMin = anchorMax = anchor;
  pivot = pivotAt;
  anchoredPosition = position;
  sizeDelta = size;
}

RectTransform::Frame RectTransform::FrameOf(const GameObject* object) {
  if (!object) return {{0, 0}, {1, 1}, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}};
  if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
    return {{0, 0}, {1, 1}, canvas->CanvasSize()};
  if (auto* rect = object->GetComponent<RectTransform>()) return rect->GetFrame();
  // An object without a rect passes on its parent's frame, only scaled, so children measure
  // themselves against the nearest rect above.
  Frame parent = FrameOf(object->Parent());
  parent.scale = {parent.scale.x * object->localScale.x, parent.scale.y * object->localScale.y};
  return parent;
}

RectTransform::Frame RectTransform::GetFrame() const {
  const GameObject* self = Owner();
  if (!self) return {{0, 0}, {1, 1}, sizeDelta};
  // FrameOf returns at its own root canvas check before it would call GetFrame, so this does not
  // recurse endlessly.
  if (auto* canvas = self->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return FrameOf(self);
  const Frame parent = FrameOf(self->Parent());
  Frame f;
  f.size = {parent.size.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.size.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  // The pivot's reference point lies between the anchors at the pivot's own fraction. In a parent
  // 200 wide, anchors 0 to 1 with sizeDelta -20 and pivot 0.5 give size 180, pivot at 100 and
  // origin at 10.
  const Vector2 anchorAt{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
  const Vector2 pivotInParent{parent.size.x * anchorAt.x + anchoredPosition.x,
                              parent.size.y * anchorAt.y + anchoredPosition.y};
  const Vector2 pivotInCanvas{parent.origin.x + parent.scale.x * pivotInParent.x,
                              parent.origin.y + parent.scale.y * pivotInParent.y};
  f.scale = {parent.scale.x * self->localScale.x, parent.scale.y * self->localScale.y};
  // Steps back from the pivot by the scaled size, so scaling leaves the pivot where it is.
  f.origin = {pivotInCanvas.x - f.scale.x * f.size.x * pivot.x, pivotInCanvas.y - f.scale.y * f.size.y * pivot.y};
  return f;
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (const GameObject* o = Owner(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

float RectTransform::ScaleFactor() const {
  const Canvas* canvas = RootCanvas();
  return canvas ? canvas->ScaleFactor() : 1.f;
}

Rect RectTransform::CanvasToScreen(const Rect& r, const Canvas* canvas) {
  if (!canvas) return r;
  const float s = canvas->ScaleFactor();
  // Negative scales flip the rectangle; keep width and height positive.
  float x0 = r.x * s, x1 = (r.x + r.width) * s;
  // The flip swaps the edges: on a screen 1000 high at scale 2, a rect at y 100 with height 50
  // spans 700 to 800.
  float y0 = Screen::height - (r.y + r.height) * s, y1 = Screen::height - r.y * s;
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::ScreenRect() const { return CanvasToScreen(GetFrame().CanvasRect(), RootCanvas()); }

Vector2 RectTransform::ScreenToLocal(Vector2 p) const {
  const Frame f = GetFrame();
  const Canvas* canvas = RootCanvas();
  Vector2 c = p;
  if (canvas) {
    const float s = canvas->ScaleFactor();
    c = {p.x / s, (Screen::height - p.y) / s};
  }
  // Inverts the frame's origin + scale * p. An axis scaled to zero has no inverse and yields 0.
  return {f.scale.x != 0 ? (c.x - f.origin.x) / f.scale.x : 0, f.scale.y != 0 ? (c.y - f.origin.y) / f.scale.y : 0};
}

void RectTransform::Reflect(Reflector& r) {
  r.Field("anchorMin", anchorMin);
  r.Field("anchorMax", anchorMax);
  r.Field("pivot", pivot);
  r.Field("anchoredPosition", anchoredPosition);
  r.Field("sizeDelta", sizeDelta);
}

}  // namespace engine

ZV_REGISTER_COMPONENT(engine::RectTransform)
