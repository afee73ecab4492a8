// The pulsing hand of the first play: it shows a child what to do next. It taps
// on one spot, taps twice (a double tap), or glides from a part to where the
// part belongs and starts over. Its pivot is the fingertip.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace game {

class TutorialPointer final : public engine::Component {
  ZV_COMPONENT(TutorialPointer)
 public:
  enum class Gesture { Tap, DoubleTap, Drag };
  /// Seconds of one tap pulse and of one glide along a drag.
  static constexpr float kPulseSeconds = 0.9f;
  static constexpr float kGlideSeconds = 1.6f;

  /// The hand itself (a child of this object's rect, which fills the overlay).
  engine::Ref<engine::RectTransform> hand;
  /// Unseen marks of where the gesture starts and, for a drag, where it ends: the
  /// spots a helper (or a test) touches to do what the hand shows.
  engine::Ref<engine::RectTransform> start, goal;

  /// Shows the hand at `screenPoint` (pixels), doing `gesture`; a drag glides on to `screenTo`.
  void Show(Gesture gesture, engine::Vector2 screenPoint, engine::Vector2 screenTo = {});
  void Hide();
  bool IsShown() const { return shown_; }
  /// Makes the hand bigger (a reminder), up to `kMostGrowth`, until it is hidden.
  void Grow();
  float Growth() const { return growth_; }
  /// Starts the gesture over from its first spot (after a wrong move).
  void Restart();

  static constexpr float kGrowStep = 0.25f;
  static constexpr float kMostGrowth = 1.75f;

  void Update() override;

 private:
  void Place(engine::Vector2 screenPoint, float press);

  Gesture gesture_ = Gesture::Tap;
  engine::Vector2 from_, to_;
  float clock_ = 0;
  float growth_ = 1;
  bool shown_ = false;
};

}  // namespace game
