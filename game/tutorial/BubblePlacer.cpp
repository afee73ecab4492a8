#include "game/tutorial/BubblePlacer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/build/PartCategories.h"
#include "game/tutorial/ScreenRects.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

// Where a part waits for the child to slide it on, from its anchor: in front of
// the house on the grass first ("slide it up"), else above it; nearest the
// middle first. The first spot wholly in view and clear of the controls wins.
constexpr std::array<float, 8> kWaitingHeights = {-5.2f, -4.8f, -4.4f, -3.8f, -3.2f, 3.3f, 2.9f, 2.5f};
constexpr std::array<float, 7> kWaitingSides = {0, -1, 1, -2, 2, -3, 3};
// The room kept around the target for the hand, in canvas units.
constexpr float kHandRoom = 24;
// The parts that make the house the child builds, which the bubble leaves in view.
constexpr std::array<const char*, 6> kHouseTags = {parts::kBase.tag, parts::kWall.tag,       parts::kRoof.tag,
                                                   parts::kFoundation.tag, parts::kDoor.tag, parts::kWindow.tag};

bool OverlapsAny(const std::vector<engine::Rect>& rects, const engine::Rect& r) {
  return std::any_of(rects.begin(), rects.end(), [&](const engine::Rect& o) { return o.Overlaps(r); });
}

}  // namespace

std::vector<engine::Rect> BubblePlacer::Shown(const std::vector<engine::Ref<GameObject>>& controls) {
  std::vector<engine::Rect> out;
  for (const auto& control : controls)
    if (control && control->ActiveInHierarchy()) out.push_back(ElementScreenRect(control.Get()));
  return out;
}

std::vector<engine::Rect> BubblePlacer::ShownControls() const {
  std::vector<engine::Rect> out = Shown(keepClear);
  for (const engine::Rect& r : Shown(keepClearFirst)) out.push_back(r);
  return out;
}

engine::Rect BubblePlacer::HouseOnScreen() {
  engine::Rect house;
  bool any = false;
  const engine::Camera* camera = engine::Camera::Main();
  for (const char* tag : kHouseTags)
    for (GameObject* part : engine::World::Current().FindGameObjectsWithTag(tag)) {
      const engine::Rect r = SpriteScreenRect(part, camera);
      if (r.Empty()) continue;
      house = any ? house.Union(r) : r;
      any = true;
    }
  return house;
}

float BubblePlacer::HouseCovered(const engine::Rect& bubbleRect, const engine::Rect& house) {
  if (house.Empty()) return 0;
  const engine::Rect over = bubbleRect.Intersect(house);
  return over.width * over.height / (house.width * house.height);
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
  // The controls the bubble keeps clear of first, then all of them: measured once a frame.
  const std::vector<engine::Rect> first = Shown(keepClearFirst);
  std::vector<engine::Rect> controls = Shown(keepClear);
  controls.insert(controls.end(), first.begin(), first.end());
  const engine::Rect house = HouseOnScreen();
  float left = 0, belowTop = kScreenMargin;
  for (const engine::Rect& r : controls) {
    if (r.x < W * 0.25f) left = std::max(left, r.XMax());
    // Just under the corner buttons is the next best place to the very top.
    if (r.x > W * 0.5f && r.y < H * 0.25f) belowTop = std::max(belowTop, r.YMax() + kScreenMargin);
  }
  // The bubble is never taller than a share of the screen: on a short phone it is
  // drawn smaller rather than over the house.
  const float fit = std::min(1.f, H * kMostOfTheHeight / std::max(1.f, bubble->sizeDelta.y * unit));
  const Vector2 size = bubble->sizeDelta * unit * fit;
  struct Spot {
    engine::Rect rect;
    float scale;
    float covered;
  };
  // The largest bubble that leaves the target and the house in view wins; at one size,
  // a place clear of the controls too (they wait while Tobrik asks, so covering one
  // does no harm, but the child sees more of the screen).
  std::optional<Spot> best, clearOfFirst, clearOfHouse, leastCovering;
  for (const float step : kBubbleScales) {
    const float scale = step * fit;
    const float w = size.x * step, h = size.y * step;
    const float centred = std::clamp(left + (W - left - w) / 2, kScreenMargin, W - w - kScreenMargin);
    // Beside the left controls, in the middle of the rest, at the right edge, in the middle of the screen.
    for (const float x : {centred, left + kScreenMargin, W - w - kScreenMargin, (W - w) / 2})
      for (const float y : {kScreenMargin, belowTop, H - h - kScreenMargin, H * 0.5f - h * 0.5f}) {
        const engine::Rect r{x, y, w, h};
        if (x < 0 || x + w > W || y < 0 || y + h > H) continue;
        if (OverlapsAny(targets, r)) continue;
        const float covered = HouseCovered(r, house);
        if (!leastCovering || covered < leastCovering->covered) leastCovering = Spot{r, scale, covered};
        if (covered > kMostHouseCovered) continue;
        if (!clearOfHouse) clearOfHouse = Spot{r, scale, covered};
        if (OverlapsAny(first, r)) continue;
        if (!clearOfFirst) clearOfFirst = Spot{r, scale, covered};
        if (OverlapsAny(controls, r)) continue;
        best = Spot{r, scale, covered};
        break;
      }
    if (best || clearOfFirst) break;
  }
  const Spot spot = best            ? *best
                    : clearOfFirst  ? *clearOfFirst
                    : clearOfHouse  ? *clearOfHouse
                    : leastCovering ? *leastCovering
                                    : Spot{{(W - size.x) / 2, kScreenMargin, size.x, size.y}, fit, 0};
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
  const engine::Rect house = SpriteScreenRect(engine::World::Current().FindWithTag(parts::kBase.tag));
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
