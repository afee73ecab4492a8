/*
 * Keeps a list of canvases that have woken, filled by Awake and trimmed by the destructor, and
 * builds from it the sorted list of live roots. That list is made afresh on each call, so changes
 * of sortingOrder, parent or active state show at the next one. The forced layout pass walks the
 * same roots. Scale and size are likewise worked out from the current Screen values on each call.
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

// Mixes the two scales as powers of two: a 2560x720 screen with a 1280x720 reference gives logs 1
// and 0, so a match of 0.5 yields 2^0.5, about 1.41. A size of zero or less returns 1, which keeps
// the division and log2 valid.
float Canvas::ScaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0) return 1.f;
  const float logW = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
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

namespace {
// Every canvas that has woken and is not gone: the UI finds its trees here each
// frame instead of walking every object of the scene (thousands, with a big house).
std::vector<Canvas*>& Woken() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

// Where an object comes in the scene's depth-first order: its root's place, then
// its place among its siblings at each level down.
std::vector<size_t> PlaceInScene(const GameObject* o) {
  // The second child of the first root gets {0, 1}. A parent's place is a prefix of its child's,
  // so it compares as smaller.
  std::vector<size_t> place;
  for (; o; o = o->Parent()) {
    size_t index = 0;
    if (const GameObject* parent = o->Parent()) {
      while (index < parent->ChildCount() && parent->Child(index) != o) ++index;
    } else {
      const auto& roots = World::Current().Roots();
      while (index < roots.size() && roots[index].get() != o) ++index;
    }
    place.push_back(index);
  }
  std::reverse(place.begin(), place.end());
  return place;
}

bool LiveAndActive(const GameObject* o) {
  for (; o; o = o->Parent())
    if (o->IsDestroying() || !o->ActiveSelf()) return false;
  return true;
}
}  // namespace

Canvas::~Canvas() { std::erase(Woken(), this); }

void Canvas::Awake() {
  // A second entry for one canvas would list its tree twice.
  if (std::find(Woken().begin(), Woken().end(), this) == Woken().end()) Woken().push_back(this);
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
  std::vector<std::pair<std::vector<size_t>, Canvas*>> found;
  for (Canvas* c : Woken())
    if (c->Enabled() && c->Owner() && !c->Owner()->IsTemplate() && LiveAndActive(c->Owner()) && c->IsRootCanvas())
      found.emplace_back(PlaceInScene(c->Owner()), c);
  // Lower sorting orders first; trees of one order in the scene's order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
    return a.first < b.first;
  });
  for (auto& [place, c] : found) out.push_back(c);
  return out;
}

namespace {
void UpdateLayouts(GameObject* o) {
  if (!o->ActiveSelf()) return;
  // Fitters run before groups, so the rect has its size when the group lays out its children; the
  // children follow last because their own layout may depend on that.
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
