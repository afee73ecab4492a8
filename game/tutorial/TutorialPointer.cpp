#include "game/tutorial/TutorialPointer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {
namespace {

// 0 at rest, 1 pressed: a quick press and a slow lift, so it reads as a tap.
float Press(float phase) {
  if (phase < 0.18f) return phase / 0.18f;
  if (phase < 0.5f) return 1 - (phase - 0.18f) / 0.32f;
  return 0;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void TutorialPointer::Show(Gesture gesture, engine::Vector2 screenPoint, engine::Vector2 screenTo) {
  // A new target starts the gesture over; the same one keeps its rhythm.
  const bool same = shown_ && gesture == gesture_ && (screenPoint - from_).Length() < 2 &&
                    (gesture != Gesture::Drag || (screenTo - to_).Length() < 2);
  if (!same) clock_ = 0;
  gesture_ = gesture;
  from_ = screenPoint;
  to_ = screenTo;
  shown_ = true;
  if (hand) hand->Owner()->SetActive(true);
  auto* area = Owner()->GetComponent<engine::RectTransform>();
  const auto mark = [area](engine::RectTransform* m, bool on, engine::Vector2 at) {
    if (!m) return;
    m->Owner()->SetActive(on);
    if (!on || !area) return;
    m->anchorMin = m->anchorMax = {0, 0};
    m->anchoredPosition = area->ScreenToLocal(at);
  };
  mark(start.Get(), true, screenPoint);
  mark(goal.Get(), gesture == Gesture::Drag, screenTo);
  Update();
}

void TutorialPointer::Grow() { growth_ = std::min(kMostGrowth, growth_ + kGrowStep); }

void TutorialPointer::Restart() {
  clock_ = 0;
  Update();
}

void TutorialPointer::Hide() {
  shown_ = false;
  growth_ = 1;
  for (engine::RectTransform* r : {hand.Get(), start.Get(), goal.Get()})
    if (r) r->Owner()->SetActive(false);
}

void TutorialPointer::Update() {
  if (!shown_ || !hand) return;
  clock_ += engine::Time::deltaTime;
  switch (gesture_) {
    case Gesture::Tap:
      Place(from_, Press(std::fmod(clock_, kPulseSeconds) / kPulseSeconds));
      break;
    case Gesture::DoubleTap: {
      // Two quick taps, then a rest.
      const float phase = std::fmod(clock_, kPulseSeconds * 1.6f) / (kPulseSeconds * 0.5f);
      Place(from_, phase < 2 ? Press(std::fmod(phase, 1.f)) : 0);
      break;
    }
    case Gesture::Drag: {
      // Press on the part, glide to its place, lift, and come back.
      const float cycle = kGlideSeconds + 1.f;
      const float t = std::fmod(clock_, cycle);
      if (t < 0.3f)
        Place(from_, t / 0.3f);
      else if (t < 0.3f + kGlideSeconds)
        Place(from_ + (to_ - from_) * Smooth((t - 0.3f) / kGlideSeconds), 1);
      else
        Place(to_, std::max(0.f, 1 - (t - 0.3f - kGlideSeconds) / 0.3f));
      break;
    }
  }
}

void TutorialPointer::Place(engine::Vector2 screenPoint, float press) {
  auto* area = Owner()->GetComponent<engine::RectTransform>();
  if (!area) return;
  hand->anchorMin = hand->anchorMax = {0, 0};
  hand->anchoredPosition = area->ScreenToLocal(screenPoint);
  // Pressed, the hand is a little smaller, as if pushing into the screen.
  const float s = growth_ * (1 - 0.16f * press);
  hand->Owner()->localScale = {s, s, 1};
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::TutorialPointer)
