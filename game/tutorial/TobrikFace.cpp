/*
 * Chooses the portrait's picture each frame and squashes the portrait for a nod. Talk and Nod only
 * set countdowns, which Update runs down by the frame time; an open mouth wins over a blink.
 */
#include "game/tutorial/TobrikFace.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {
namespace {
constexpr float kNodSeconds = 0.6f;
constexpr float kNodDepth = 0.09f;
}  // namespace

void TobrikFace::Talk(float seconds) { talkLeft_ = seconds; }

void TobrikFace::Nod() { nodLeft_ = kNodSeconds; }

void TobrikFace::Update() {
  if (!portrait) return;
  const float dt = engine::Time::deltaTime;
  clock_ += dt;
  talkLeft_ = std::max(0.f, talkLeft_ - dt);
  const char* want = kFace;
  if (talkLeft_ > 0 && static_cast<int>(clock_ / kMouthSeconds) % 2 == 0)
    want = kTalk;
  else if (std::fmod(clock_, kBlinkEvery) > kBlinkEvery - kBlinkSeconds)
    want = kBlink;
  // Comparing pointers is enough, as both come from the same constants.
  if (want != shown_) {
    portrait->SetSprite(want);
    shown_ = want;
  }
  // The nod bobs the head down and up twice, fading out.
  if (nodLeft_ > 0) {
    nodLeft_ = std::max(0.f, nodLeft_ - dt);
    // t runs from 0 to 1, and the fade makes the last squash 0, so the scale ends at 1.
    const float t = 1 - nodLeft_ / kNodSeconds;
    const float squash = kNodDepth * std::sin(t * 4 * std::numbers::pi_v<float>) * (1 - t);
    portrait->Owner()->localScale = {1 + squash * 0.4f, 1 - squash, 1};
  }
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::TobrikFace)
