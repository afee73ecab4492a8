// Where Tobrik's things go on screen: his speech bubble, moved each frame so it never
// covers what his hand points at nor (where it can help it) the controls, and a part
// he holds up for the child, wholly in view and clear of the controls and the house.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialCoach.h"

namespace game {

class BubblePlacer {
 public:
  /// Kept this far from the screen's edges, in pixels.
  static constexpr float kScreenMargin = 12;
  /// The most of the house's box the bubble (with Tobrik in it) may cover where it can
  /// help it, and the most of the screen's height it takes.
  static constexpr float kMostHouseCovered = 0.1f;
  static constexpr float kMostOfTheHeight = 0.3f;
  /// The bubble's size as it is drawn at its largest, in canvas units.
  static constexpr engine::Vector2 kBubbleSize{720, 226};
  /// The sizes it may shrink to (of its largest) to find a free place, largest first.
  static constexpr float kBubbleScales[] = {1.f, 0.88f, 0.76f, 0.66f, 0.58f, 0.5f, 0.44f};

  /// The speech bubble (optional); its parent's rect is the area it moves in.
  engine::Ref<engine::RectTransform> bubble;
  /// The controls the bubble and the held-up parts keep clear of, handed over as the
  /// scene is built; only those shown count.
  std::vector<engine::Ref<engine::GameObject>> keepClear;
  /// Controls it keeps clear of before it would cover the others or grow smaller: a
  /// touch aimed at one of them must never land on the answer instead.
  std::vector<engine::Ref<engine::GameObject>> keepClearFirst;

  /// Moves and, if need be, shrinks the bubble to the best place for `target`.
  void PlaceBubble(const TutorialCoach::Target& target) const;
  /// Puts `part` where the child sees it whole, near `anchor` (the place it goes onto).
  void PlaceInView(engine::GameObject* part, const engine::GameObject* anchor) const;

  /// The box around the house's parts on screen (empty before the base stands).
  static engine::Rect HouseOnScreen();
  /// The share of `house` that `bubbleRect` covers.
  static float HouseCovered(const engine::Rect& bubbleRect, const engine::Rect& house);

 private:
  static std::vector<engine::Rect> Shown(const std::vector<engine::Ref<engine::GameObject>>& controls);
  std::vector<engine::Rect> ShownControls() const;
};

}  // namespace game
