// A viewport over larger content, scrolled by dragging (with a little glide
// after the finger lifts). The content stays within the viewport's edges, and
// the viewport clips it, for drawing and touches.
// Normalized positions: 0 is the bottom (left), 1 the top (right).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine::ui {

class ScrollRect final : public Component, public PointerHandler {
  ZV_COMPONENT(ScrollRect)
 public:
  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  Ref<RectTransform> content;
  /// Null: this object's own rect.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  /// Share of the glide speed left after one second.
  float decelerationRate = 0.135f;
  Ref<Scrollbar> verticalScrollbar;
  Ref<Scrollbar> horizontalScrollbar;
  Event<Vector2> onValueChanged;

  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  bool HandlesDrag() const override { return IsActiveAndEnabled() && content; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  /// True for the viewport of a scroll view: it clips its children.
  static bool ClipsChildrenOf(const GameObject* object);

  void Start() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  RectTransform* Viewport() const;
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  /// Moves the content by a canvas-unit offset.
  void MoveContent(Vector2 canvasDelta);
  void Clamp();
  void SetNormalized(int axis, float value);
  float Normalized(int axis) const;
  void SyncScrollbars();

  bool dragging_ = false;
  Vector2 dragStartContent_;
  Vector2 dragStartPointer_;
  Vector2 lastPointer_;
  Vector2 velocity_;
  Vector2 lastReported_{-1, -1};
  bool syncing_ = false;
};

}  // namespace engine::ui
