/*
 * Scrolls a content rect inside a viewport by dragging, inertia or scrollbars. Positions are
 * compared as canvas rectangles, and moves made in canvas units go through MoveContent, which
 * converts them to the content's parent units. Drags and the per-frame update then call Clamp to
 * pull the content back to the view's edges, and SyncScrollbars to update the bars and report a
 * changed position. Velocity is measured during a drag and spent in LateUpdate once it ends.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine::ui {

// Copies the settings only. The drag state, velocity, last reported position and onValueChanged
// listeners start afresh, so a copy does not continue the original's scroll. A new setting has to
// be added here and in Reflect.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      PointerHandler(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      verticalScrollbar(other.verticalScrollbar),
      horizontalScrollbar(other.horizontalScrollbar) {}

void ScrollRect::Reflect(Reflector& r) {
  r.Field("content", content);
  r.Field("viewport", viewport);
  r.Field("horizontal", horizontal);
  r.Field("vertical", vertical);
  r.Field("inertia", inertia);
  r.Field("decelerationRate", decelerationRate);
  r.Field("verticalScrollbar", verticalScrollbar);
  r.Field("horizontalScrollbar", horizontalScrollbar);
}

RectTransform* ScrollRect::Viewport() const {
  if (auto* v = viewport.Get()) return v;
  return Owner() ? Owner()->GetComponent<RectTransform>() : nullptr;
}

// Without a viewport the scroll object itself clips. With one, that viewport clips, and it is
// recognised only as a direct child of the scroll object. A disabled ScrollRect clips nothing.
bool ScrollRect::ClipsChildrenOf(const GameObject* object) {
  if (!object) return false;
  if (auto* own = object->GetComponent<ScrollRect>(); own && own->Enabled() && !own->viewport) return true;
  const GameObject* parent = object->Parent();
  auto* scroll = parent ? parent->GetComponent<ScrollRect>() : nullptr;
  return scroll && scroll->Enabled() && scroll->viewport && scroll->viewport->Owner() == object;
}

void ScrollRect::Start() {
  if (auto* bar = verticalScrollbar.Get())
    bar->onValueChanged.AddListener([this](float v) {
      // syncing_ is set while SyncScrollbars writes to the bars, so its own updates do not come
      // back as scroll commands.
      if (!syncing_) SetVerticalNormalizedPosition(v);
    });
  if (auto* bar = horizontalScrollbar.Get())
    bar->onValueChanged.AddListener([this](float v) {
      if (!syncing_) SetHorizontalNormalizedPosition(v);
    });
  SyncScrollbars();
}

Rect ScrollRect::ContentBounds() const {
  auto* c = content.Get();
  return c ? c->GetFrame().CanvasRect() : Rect{};
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = Viewport();
  return v ? v->GetFrame().CanvasRect() : Rect{};
}

void ScrollRect::MoveContent(Vector2 d) {
  auto* c = content.Get();
  if (!c) return;
  // anchoredPosition is in the parent's units: a canvas move of 30 under a parent scale of 1.5 is
  // 20. An axis scaled to zero is left alone, which avoids dividing by zero.
  const RectTransform::Frame parent = RectTransform::FrameOf(c->Owner()->Parent());
  if (parent.scale.x != 0) c->anchoredPosition.x += d.x / parent.scale.x;
  if (parent.scale.y != 0) c->anchoredPosition.y += d.y / parent.scale.y;
}

// Finds the shift that closes a gap between content and view on each axis. With a view from 0 to
// 100 and content 300 high at y 20, the bottom gap gives d.y = -20. Content narrower than the view
// is held at the left.
void ScrollRect::Clamp() {
  const Rect c = ContentBounds(), v = ViewBounds();
  Vector2 d;
  if (c.width <= v.width)
    d.x = v.x - c.x;
  else if (c.x > v.x)
    d.x = v.x - c.x;
  else if (c.XMax() < v.XMax())
    d.x = v.XMax() - c.XMax();
  // Short content sits at the top, as a list does.
  if (c.height <= v.height)
    d.y = v.YMax() - c.YMax();
  else if (c.YMax() < v.YMax())
    d.y = v.YMax() - c.YMax();
  else if (c.y > v.y)
    d.y = v.y - c.y;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  if (d.x != 0 || d.y != 0) MoveContent(d);
  // Content stopped by an edge loses its speed on that axis, while the other axis keeps gliding.
  if (d.x != 0) velocity_.x = 0;
  if (d.y != 0) velocity_.y = 0;
}

// Axis 1 is vertical, where 1 means the top and 0 the bottom; horizontally 0 is the left. Content
// 300 high at y -50 in a view of 100 at y 0 gives 50 / 200 = 0.25.
float ScrollRect::Normalized(int axis) const {
  const Rect c = ContentBounds(), v = ViewBounds();
  const float cMin = axis ? c.y : c.x, vMin = axis ? v.y : v.x;
  const float range = (axis ? c.height - v.height : c.width - v.width);
  // With nothing to scroll the division is skipped, and vertical reports 1, the top.
  if (range <= 0) return vMin > cMin ? 1.f : (axis ? 1.f : 0.f);
  return Clamp01((vMin - cMin) / range);
}

void ScrollRect::SetNormalized(int axis, float value) {
  const Rect c = ContentBounds(), v = ViewBounds();
  const float range = axis ? c.height - v.height : c.width - v.width;
  if (range <= 0) return;
  const float cMin = axis ? c.y : c.x, vMin = axis ? v.y : v.x;
  // The inverse of Normalized: 0.25 over a range of 200 puts the content's lower edge 50 below the
  // view's.
  const float target = vMin - Clamp01(value) * range;
  MoveContent(axis ? Vector2{0, target - cMin} : Vector2{target - cMin, 0});
  // Stops a running glide, which would otherwise carry the content away from the requested
  // position.
  velocity_ = {};
  SyncScrollbars();
}

float ScrollRect::VerticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
float ScrollRect::HorizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  dragStartContent_ = content->anchoredPosition;
  // From where the finger went down, so the content stays under the finger.
  dragStartPointer_ = e.pressPosition;
  lastPointer_ = e.position;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  auto* c = content.Get();
  if (!dragging_ || !c) return;
  const float s = c->ScaleFactor();
  // Screen y runs down, canvas y up.
  Vector2 d{(e.position.x - dragStartPointer_.x) / s, -(e.position.y - dragStartPointer_.y) / s};
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  const Vector2 before = c->anchoredPosition;
  // Applies the whole drag offset from the start position instead of adding steps, so clamping and
  // rounding do not accumulate. After a pull beyond the edge, the content moves again only when
  // the finger has come back that far.
  c->anchoredPosition = dragStartContent_;
  MoveContent(d);
  Clamp();
  const float dt = Time::deltaTime > 0 ? Time::deltaTime : 1.f / 60.f;
  const Vector2 frameVelocity = (c->anchoredPosition - before) / dt;
  // Smooths the speed so that one jerky frame does not decide the throw: at 60 frames a second it
  // closes a sixth of the difference, and from 0.1 s per frame on it takes the new value whole.
  // This follows Clamp, which may just have zeroed an axis.
  velocity_ = velocity_ + (frameVelocity - velocity_) * std::min(1.f, dt * 10.f);
  lastPointer_ = e.position;
  SyncScrollbars();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollRect::LateUpdate() {
  auto* c = content.Get();
  if (!c) return;
  if (!dragging_ && inertia && (std::abs(velocity_.x) > 1 || std::abs(velocity_.y) > 1)) {
    const float dt = Time::deltaTime;
    // Raising the rate to dt makes the decay independent of the frame rate: a rate of 0.1 leaves a
    // tenth of the speed after one second.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    // Velocity was measured from anchoredPosition, so it is already in the parent's units and
    // needs no MoveContent.
    c->anchoredPosition = c->anchoredPosition + velocity_ * dt;
  } else if (!dragging_) {
    velocity_ = {};
  }
  // Runs even when nothing is gliding, so content or a view that changed size is brought back to
  // the edges.
  Clamp();
  SyncScrollbars();
}

void ScrollRect::SyncScrollbars() {
  syncing_ = true;
  const Rect c = ContentBounds(), v = ViewBounds();
  if (auto* bar = verticalScrollbar.Get()) {
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
    bar->SetSize(c.height > 0 ? Clamp01(v.height / c.height) : 1.f);
    bar->SetValueWithoutNotify(VerticalNormalizedPosition());
  }
  if (auto* bar = horizontalScrollbar.Get()) {
    bar->SetSize(c.width > 0 ? Clamp01(v.width / c.width) : 1.f);
    bar->SetValueWithoutNotify(HorizontalNormalizedPosition());
  }
  syncing_ = false;
  const Vector2 now{HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
  if (now != lastReported_) {
    // Normalized positions are never negative, so a negative x means nothing has been reported
    // yet; that first value is stored without notifying.
    const bool first = lastReported_.x < 0;
    // Stored before the listeners run, so one that scrolls again compares against the current
    // value and repeats stop once the position settles.
    lastReported_ = now;
    if (!first) onValueChanged.Invoke(now);
  }
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::ScrollRect)
