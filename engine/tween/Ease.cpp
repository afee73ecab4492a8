/*
 * Turns a clamped time fraction into an eased fraction by one formula per curve, with no state
 * kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// Flash curves swing this many times between the ends.
constexpr float kFlashes = 3.f;

// Four parabolas of equal steepness that meet at height 1. The first reaches 1 at t = 1/2.75; the
// next dips to 0.75 at t = 1.5/2.75 and is back at 1 by 2/2.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

/// Reaches the end `kFlashes` times, falling back less each time: the envelope
/// is how far from the end the swings may fall.
float Flashing(float t, float envelope) { return 1 - envelope * std::abs(std::cos(kPi * kFlashes * t)); }

}  // namespace

float EaseValue(Ease ease, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(kPi * t)) / 2;
    case Ease::InBack:
      // Negative until t passes kBack / (kBack + 1), about 0.63: the pull back before the move.
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      constexpr float s = kBack * 1.525f;
      if (t < 0.5f) return (2 * t) * (2 * t) * ((s + 1) * 2 * t - s) / 2;
      const float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::Flash:
      // The cosine is zero at t = 1/6, 1/2 and 5/6, where the value is 1. Between them it falls
      // back: at t = 1/3 the envelope is 2/3, so the value is 1/3.
      return t >= 1 ? 1 : Flashing(t, 1 - t);
    case Ease::InFlash:
      return t >= 1 ? 1 : Flashing(t, 1 - t * t);
    case Ease::OutFlash:
      return t >= 1 ? 1 : Flashing(t, (1 - t) * (1 - t));
    case Ease::InOutFlash: {
      // Both halves give 0.5 at the middle, so the envelope has no jump.
      const float e = t < 0.5f ? 1 - 2 * t * t : 2 * (1 - t) * (1 - t);
      return t >= 1 ? 1 : Flashing(t, e);
    }
  }
  return t;
}

}  // namespace engine
