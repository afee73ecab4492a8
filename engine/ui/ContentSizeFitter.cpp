/*
 * Sets sizeDelta so that the rect comes out at the preferred size of its layout group, or of its
 * text when there is no group.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void ContentSizeFitter::Reflect(Reflector& r) {
  r.Enum("horizontalFit", horizontalFit, kFitModeNames);
  r.Enum("verticalFit", verticalFit, kFitModeNames);
}

void ContentSizeFitter::SetLayout() {
  if (!Owner()) return;
  auto* rect = Owner()->GetComponent<RectTransform>();
  if (!rect) return;
  Vector2 preferred;
  if (auto* group = Owner()->GetComponent<LayoutGroup>())
    preferred = group->PreferredSize();
  else if (auto* text = Owner()->GetComponent<Text>())
    preferred = text->PreferredSize();
  else
    return;
  const Vector2 parent = RectTransform::FrameOf(Owner()->Parent()).size;
  // The anchors' span is subtracted because sizeDelta adds to it: preferred 300, parent 1000 and
  // anchors 0 to 0.2 give 300 - 200 = 100.
  if (horizontalFit == FitMode::PreferredSize)
    rect->sizeDelta.x = preferred.x - parent.x * (rect->anchorMax.x - rect->anchorMin.x);
  if (verticalFit == FitMode::PreferredSize)
    rect->sizeDelta.y = preferred.y - parent.y * (rect->anchorMax.y - rect->anchorMin.y);
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::ContentSizeFitter)
