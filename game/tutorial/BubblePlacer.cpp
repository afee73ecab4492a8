#include "game/tutorial/BubblePlacer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "game/tutorial/ScreenRects.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

// The bubble may shrink this far to find a free place.
constexpr std::array<float, 5> kBubbleScales = {1.f, 0.88f, 0.76f, 0.66f, 0.58f};
// Where a part waits for the child to slide it on, from its anchor: in front of
// the house on the grass first ("slide it up"), else above it; nearest the
// middle first. The first spot wholly in view and clear of the controls wins.
constexpr std::array<float, 8> kWaitingHeights = {-5.2f, -4.8f, -4.4f, -3.8f, -3.2f, 3.3f, 2.9f, 2.5f};
constexpr std::array<float, 7> kWaitingSides = {0, -1, 1, -2, 2, -3, 3};
// The room kept around the target for the hand, in canvas units.
constexpr float kHandRoom = 24;

bool OverlapsAny(const std::vector<engine::Rect>& rects, const engine::Rect& r) {
  return std::any_of(rects.begin(), rects.end(), [&](const engine::Rect& o) { return o.Overlaps(r); });
}

}  // namespace

std::vector<engine::Rect> BubblePlacer::ShownControls() const {
  std::vector<engine::Rect> out;
  for (const auto& control : keepClear)
    if (control && control->ActiveInHierarchy()) out.push_back(ElementScreenRect(control.Get()));
  return out;
}

void BubblePlacer::PlaceBubble(const TutorialCoach::Target& target) const {
  if (!bubble) return;
  auto* area = bubble->Owner()->Parent() ? bubble->Owner()->Parent()->GetComponent<engine::RectTransform>() : nullptr;
  if (!area) return;
  const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
  const float unit = bubble->ScaleFactor();
  // What must stay in sight: the target with room for the hand, and the controls.
  std::vector<engine::Rect> targets;
  if (target.shown) {
    targets.push_back(target.from.Grown(kHandRoom * unit));
    if (target.gesture == TutorialPointer::Gesture::Drag)
      targets.push_back(target.from.Union(target.to).Grown(kHandRoom * unit));
  }
  const std::vector<engine::Rect> controls = ShownControls();
  float left = 0, belowTop = kScreenMargin;
  for (const engine::Rect& r : controls) {
    if (r.x < W * 0.25f) left = std::max(left, r.XMax());
    // Just under the corner buttons is the next best place to the very top.
    if (r.x > W * 0.5f && r.y < H * 0.25f) belowTop = std::max(belowTop, r.YMax() + kScreenMargin);
  }
  const Vector2 size = bubble->sizeDelta * unit;
  struct Spot {
    engine::Rect rect;
    float scale;
  };
  std::optional<Spot> best, fallback;
  for (const float scale : kBubbleScales) {
    const float w = size.x * scale, h = size.y * scale;
    const float x = std::clamp(left + (W - left - w) / 2, kScreenMargin, W - w - kScreenMargin);
    for (const float y : {kScreenMargin, belowTop, H - h - kScreenMargin, H * 0.5f - h * 0.5f}) {
      const engine::Rect r{x, y, w, h};
      if (x < 0 || x + w > W) continue;
      if (OverlapsAny(targets, r)) continue;
      if (!fallback) fallback = Spot{r, scale};
      if (OverlapsAny(controls, r)) continue;
      best = Spot{r, scale};
      break;
    }
    if (best) break;
  }
  const Spot spot = best ? *best : fallback ? *fallback : Spot{{(W - size.x) / 2, kScreenMargin, size.x, size.y}, 1};
  // The bubble's pivot is its top centre.
  const Vector2 topCentre = area->ScreenToLocal({spot.rect.x + spot.rect.width / 2, spot.rect.y});
  bubble->anchorMin = bubble->anchorMax = {0, 0};
  bubble->pivot = {0.5f, 1};
  bubble->anchoredPosition = topCentre;
  bubble->Owner()->localScale = {spot.scale, spot.scale, 1};
}

void BubblePlacer::PlaceInView(GameObject* part, const GameObject* anchor) const {
  const engine::Vector3 at = anchor->Position();
  const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
  const engine::Rect view = engine::Rect{0, 0, W, H}.Grown(-kScreenMargin);
  const std::vector<engine::Rect> controls = ShownControls();
  const float z = part->Position().z;
  // Best clear of the house too, so none of the part hides behind it; else only clear of the controls.
  const engine::Rect house = SpriteScreenRect(engine::World::Current().FindWithTag("Base"));
  for (const bool besideHouse : {true, false})
    for (const float dy : kWaitingHeights)
      for (const float dx : kWaitingSides) {
        part->SetPosition({at.x + dx, at.y + dy, z});
        const engine::Rect r = SpriteScreenRect(part);
        if (!view.Encloses(r) || (besideHouse && house.Overlaps(r))) continue;
        if (!OverlapsAny(controls, r)) return;
      }
  // Nowhere is clear (a tiny screen): it waits in front of the house all the same.
  part->SetPosition({at.x, at.y + kWaitingHeights[0], z});
}

}  // namespace game
