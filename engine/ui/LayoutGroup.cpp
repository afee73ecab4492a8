/*
 * Supplies what the layout components share, and the row and column algorithm. A pass collects the
 * children, measures them with PreferredSize, shifts the block by the alignment's share of the
 * free space and writes each position through PlaceChild. Horizontal() selects which axis the
 * children run along. The results are stored in the children's own RectTransforms, so the next
 * pass starts from them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::ui {

void LayoutGroup::Reflect(Reflector& r) {
  r.Field("paddingLeft", padding.left);
  r.Field("paddingRight", padding.right);
  r.Field("paddingTop", padding.top);
  r.Field("paddingBottom", padding.bottom);
  r.Enum("childAlignment", childAlignment, kTextAnchorNames);
}

// The pointers are borrowed from the children, so they are for use within one pass. Children
// without a RectTransform take no slot, nor do those being destroyed.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  if (!Owner()) return out;
  for (size_t i = 0; i < Owner()->ChildCount(); ++i) {
    GameObject* child = Owner()->Child(i);
    if (!child->ActiveSelf() || child->IsDestroying()) continue;
    if (auto* rect = child->GetComponent<RectTransform>()) out.push_back(rect);
  }
  return out;
}

Vector2 LayoutGroup::OwnSize() const { return RectTransform::FrameOf(Owner()).size; }

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, Vector2 size) {
  // Joining both anchors at the parent's top-left makes sizeDelta the full size and replaces
  // whatever anchors the child had.
  child->anchorMin = child->anchorMax = {0, 1};
  child->sizeDelta = size;
  // anchoredPosition locates the pivot with y up, so the corner is moved to the pivot and y is
  // negated. For (10, 20), size 100x50 and a centred pivot it becomes (60, -45).
  child->anchoredPosition = {x + size.x * child->pivot.x, -(y + size.y * (1 - child->pivot.y))};
}

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
  LayoutGroup::Reflect(r);
  r.Field("spacing", spacing);
  r.Field("childControlCrossSize", childControlCrossSize);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  float along = 0, across = 0;
  const auto children = LayoutChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    const Vector2 s = children[i]->sizeDelta;
    // Spacing goes before each child but the first: three children of 50 with spacing 10 take 170.
    along += (Horizontal() ? s.x : s.y) + (i ? spacing : 0);
    across = std::max(across, Horizontal() ? s.y : s.x);
  }
  const float padAlong = Horizontal() ? padding.left + padding.right : padding.top + padding.bottom;
  const float padAcross = Horizontal() ? padding.top + padding.bottom : padding.left + padding.right;
  return Horizontal() ? Vector2{along + padAlong, across + padAcross} : Vector2{across + padAcross, along + padAlong};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const Vector2 own = OwnSize();
  const Vector2 align = AnchorFractions(childAlignment);
  const Vector2 preferred = PreferredSize();
  const float innerW = own.x - padding.left - padding.right;
  const float innerH = own.y - padding.top - padding.bottom;
  // Children are placed at the sizes they had before layout took them over.
  if (Horizontal()) {
    // The row moves as one block along its axis: 400 wide with 300 preferred and an align of 0.5
    // starts 50 past the left padding. Across the axis, each child is aligned by itself.
    float x = padding.left + (own.x - preferred.x) * align.x;
    for (RectTransform* c : children) {
      Vector2 size = c->GetFrame().size;
      // PlaceChild stores this in sizeDelta, so the child's earlier height is overwritten. The
      // cross offset then becomes zero whatever the alignment.
      if (childControlCrossSize) size.y = innerH;
      PlaceChild(c, x, padding.top + (innerH - size.y) * align.y, size);
      x += size.x + spacing;
    }
  } else {
    float y = padding.top + (own.y - preferred.y) * align.y;
    for (RectTransform* c : children) {
      Vector2 size = c->GetFrame().size;
      if (childControlCrossSize) size.x = innerW;
      PlaceChild(c, padding.left + (innerW - size.x) * align.x, y, size);
      y += size.y + spacing;
    }
  }
}

}  // namespace engine::ui
