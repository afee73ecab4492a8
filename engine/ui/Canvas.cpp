/*
 * Derives a canvas's scale from the screen size, lists the root canvases back to front and lays
 * out their trees on demand. The layout pass walks the same root list that hit testing uses, so
 * both skip disabled canvases and reach nested ones only through their root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

float Canvas::ScaleFactor() const {
  // Sizes of zero or less would break the logarithms and the division in CanvasSize, so the scale
  // falls back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0) return 1.f;
  const float logW = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
  // Mixing logarithms lets doubling and halving cancel: ratios 2 and 0.5 at match 0.5 give 2^0 =
  // 1, where a plain average gives 1.25.
  return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

Vector2 Canvas::CanvasSize() const {
  const float s = ScaleFactor();
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

bool Canvas::IsRootCanvas() const {
  if (!Owner()) return false;
  for (const GameObject* o = Owner()->Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Awake() {
  ui::UiRenderer::EnsureInstalled();
  ui::EventSystem::EnsureExists();
}

void Canvas::Reflect(Reflector& r) {
  r.Field("referenceResolution", referenceResolution);
  r.Field("matchWidthOrHeight", matchWidthOrHeight);
  r.Field("sortingOrder", sortingOrder);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  if (!World::HasCurrent()) return out;
  for (Canvas* c : World::Current().FindObjectsOfType<Canvas>())
    if (c->Enabled() && c->IsRootCanvas()) out.push_back(c);
  // Stable, so canvases with equal sortingOrder keep the order in which the world listed them.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

namespace {
void UpdateLayouts(GameObject* o) {
  if (!o->ActiveSelf()) return;
  // Fitters go before groups, so the rect already has its fitted size when the group arranges.
  for (auto& c : o->Components())
    if (auto* fitter = dynamic_cast<ui::ContentSizeFitter*>(c.get()); fitter && fitter->Enabled()) fitter->SetLayout();
  for (auto& c : o->Components())
    if (auto* group = dynamic_cast<ui::LayoutGroup*>(c.get()); group && group->Enabled()) group->SetLayout();
  for (size_t i = 0; i < o->ChildCount(); ++i) UpdateLayouts(o->Child(i));
}
}  // namespace

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvasesInDrawOrder()) UpdateLayouts(c->Owner());
}

}  // namespace engine

ZV_REGISTER_COMPONENT(engine::Canvas)
