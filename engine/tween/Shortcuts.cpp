/*
 * Builds tweens out of small functions that read and write one property. Simple properties go
 * through ValueTween, punches and shakes turn into a list of offsets for ScaleWaypoints, and
 * TweenPath samples its own curve. Start values are read when a tween starts, not when it is made,
 * so a tween waiting in a sequence picks up whatever the earlier ones left. The functions hold
 * plain pointers to their objects and rely on the target set on the tween, which Tween::Advance
 * checks before it applies a value.
 */
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The fraction is not clamped, so the Back curves can carry a value past its goal: Mix(0, 10, 1.1)
// gives 11.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Mix(Vector2 a, Vector2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
Vector3 Mix(Vector3 a, Vector3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }
Color Mix(Color a, Color b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)}; }

float Snap(float v) { return std::round(v); }
Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
// Lets ValueTween compile for colours, which snapping leaves as they are.
Color Snap(Color c) { return c; }

// Gives back a dead tween, not null, so that a caller can go on chaining setters on the result.
TweenPtr Refuse(const char* what) {
  Log::Error(std::string(what) + ": there is nothing to tween; the tween does nothing");
  return LambdaTween::Dead();
}

/// A tween from the value `get` gives when it starts to `to`.
template <class T, class Get, class Set>
TweenPtr ValueTween(const Object* target, float duration, Get get, Set set, T to) {
  // Shared by the two functions below: the first fills it at the start, the second reads it at
  // each step.
  auto from = std::make_shared<T>();
  auto tween = LambdaTween::Create(
      duration, [from, get] { *from = get(); },
      [from, to, set](float eased, float, bool snapping) {
        T v = Mix(*from, to, eased);
        if (snapping) v = Snap(v);
        set(v);
      });
  // With no target, KillTweensOf cannot find the tween and nothing ends it when an object goes
  // away, unless the caller sets a target later.
  if (target) tween->SetTarget(target);
  return tween;
}

/// Offsets along waypoints of equal length, smooth through each, the first and
/// last being zero.
Vector3 AlongWaypoints(const std::vector<Vector3>& points, float t) {
  if (points.size() < 2) return {};
  const float segments = static_cast<float>(points.size() - 1);
  const float at = std::clamp(t, 0.f, 1.f) * segments;
  // At t = 1 the position equals the segment count, so the index is held one lower to keep
  // points[i + 1] in range. With five points, t = 1 gives at = 4, i = 3 and s = 1, which is the
  // last point.
  const size_t i = std::min(points.size() - 2, static_cast<size_t>(at));
  const float s = at - static_cast<float>(i);
  // Half a cosine wave: the speed falls to zero at each waypoint, so the swing turns without a
  // jerk.
  const float smooth = (1 - std::cos(s * 3.14159265f)) / 2;
  return Mix(points[i], points[i + 1], smooth);
}

// Adds the offsets to the scale found at the start. The step function uses the plain time fraction
// and ignores the eased one, so a later SetEase does not change the motion.
TweenPtr ScaleWaypoints(GameObject* object, float duration, std::vector<Vector3> offsets) {
  auto start = std::make_shared<Vector3>();
  Ref<GameObject> ref(object);
  auto tween = LambdaTween::Create(
      duration, [start, ref] { *start = ref->localScale; },
      [start, ref, offsets = std::move(offsets)](float, float t, bool snapping) {
        if (!ref) return;
        // The last waypoint is zero: exactly the start scale at the end.
        Vector3 v = t >= 1 ? *start : *start + AlongWaypoints(offsets, t);
        if (snapping) v = Snap(v);
        ref->localScale = v;
      });
  tween->SetEase(Ease::Linear);
  tween->SetTarget(object);
  return tween;
}

// The number of segments between waypoints. At least 2, so that there is one waypoint away from
// zero, and at most 1000, which bounds the list. A vibrato of 10 over 0.5 s gives 5.
int SwingCount(float duration, int vibrato) {
  return std::clamp(static_cast<int>(std::lround(vibrato * duration)), 2, 1000);
}

}  // namespace

TweenPtr TweenAnchorPosX(RectTransform* rect, float to, float duration) {
  if (!rect) return Refuse("TweenAnchorPosX");
  return ValueTween(rect, duration, [rect] { return rect->anchoredPosition.x; },
                    [rect](float v) { rect->anchoredPosition.x = v; }, to);
}

TweenPtr TweenAnchorPos(RectTransform* rect, Vector2 to, float duration) {
  if (!rect) return Refuse("TweenAnchorPos");
  return ValueTween(rect, duration, [rect] { return rect->anchoredPosition; },
                    [rect](Vector2 v) { rect->anchoredPosition = v; }, to);
}

// Odd waypoints go out along the punch, even ones go back by the share `elasticity`, and all
// shrink in equal steps. With vibrato 10 over 0.4 s, n is 4 and the offsets are 0, 0.75, -0.5 *
// elasticity, 0.25 and 0 times the punch. The zeros at both ends are what ScaleWaypoints needs to
// begin and finish at the start scale.
TweenPtr PunchScale(GameObject* object, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!object) return Refuse("PunchScale");
  const int n = SwingCount(duration, vibrato);
  elasticity = Clamp01(elasticity);
  std::vector<Vector3> offsets{Vector3{}};
  for (int k = 1; k < n; ++k) {
    const float fade = static_cast<float>(n - k) / static_cast<float>(n);
    offsets.push_back(punch * (k % 2 == 1 ? fade : -fade * elasticity));
  }
  offsets.push_back({});
  return ScaleWaypoints(object, duration, std::move(offsets));
}

TweenPtr ShakeScale(GameObject* object, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                    ShakeRandomnessMode mode) {
  return ShakeScale(object, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut, mode);
}

// The random numbers are drawn here, when the tween is made, so a looping shake repeats the same
// pattern in each loop.
TweenPtr ShakeScale(GameObject* object, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                    ShakeRandomnessMode mode) {
  if (!object) return Refuse("ShakeScale");
  const int n = SwingCount(duration, vibrato);
  randomness = std::clamp(randomness, 0.f, 180.f);
  std::vector<Vector3> offsets{Vector3{}};
  // The first direction is random; the angle steers x and y only.
  float angle = Random::Range(0.f, 360.f);
  for (int k = 1; k < n; ++k) {
    // Without fading, the inner waypoints keep their size up to the last one, and the return to
    // zero takes just the final segment.
    const float fade = fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.f;
    float size = fade;
    if (mode == ShakeRandomnessMode::Harmonic) {
      // Back and forth about one line that turns slowly: an even shake.
      angle += 180.f + Random::Range(-randomness, randomness) * 0.25f;
    } else {
      // Half a turn puts the next offset roughly opposite the last, and the random part spoils the
      // line. At 90 degrees of randomness the turn lies between 90 and 270 here, but between 157.5
      // and 202.5 in Harmonic mode.
      angle += 180.f + Random::Range(-randomness, randomness);
      size *= Random::Range(0.6f, 1.f);
    }
    const float rad = angle * DegToRad;
    // Depth has no part in the angle: z flips sign from one waypoint to the next at half strength.
    offsets.push_back({strength.x * size * std::cos(rad), strength.y * size * std::sin(rad),
                       strength.z * size * (k % 2 ? 1.f : -1.f) * 0.5f});
  }
  offsets.push_back({});
  return ScaleWaypoints(object, duration, std::move(offsets));
}

TweenPtr TweenFade(CanvasGroup* group, float to, float duration) {
  if (!group) return Refuse("TweenFade");
  return ValueTween(group, duration, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, to);
}

// Writes the alpha alone, so the other channels can be changed by other code while the fade runs.
TweenPtr TweenFade(ui::Image* image, float to, float duration) {
  if (!image) return Refuse("TweenFade");
  return ValueTween(image, duration, [image] { return image->color.a; }, [image](float v) { image->color.a = v; }, to);
}

TweenPtr TweenFade(ui::Text* text, float to, float duration) {
  if (!text) return Refuse("TweenFade");
  return ValueTween(text, duration, [text] { return text->color.a; }, [text](float v) { text->color.a = v; }, to);
}

// Writes the whole colour, alpha included, so it competes with a TweenFade running on the same
// image.
TweenPtr TweenColor(ui::Image* image, Color to, float duration) {
  if (!image) return Refuse("TweenColor");
  return ValueTween(image, duration, [image] { return image->color; }, [image](Color c) { image->color = c; }, to);
}

TweenPtr TweenMoveX(GameObject* object, float to, float duration) {
  if (!object) return Refuse("TweenMoveX");
  return ValueTween(object, duration, [object] { return object->Position().x; },
                    [object](float v) {
                      // The position is read afresh at each step and only x is replaced, so this
                      // can run together with TweenMoveY on one object.
                      Vector3 p = object->Position();
                      p.x = v;
                      object->SetPosition(p);
                    },
                    to);
}

TweenPtr TweenMoveY(GameObject* object, float to, float duration) {
  if (!object) return Refuse("TweenMoveY");
  return ValueTween(object, duration, [object] { return object->Position().y; },
                    [object](float v) {
                      Vector3 p = object->Position();
                      p.y = v;
                      object->SetPosition(p);
                    },
                    to);
}

TweenPtr TweenMove(GameObject* object, Vector3 to, float duration) {
  if (!object) return Refuse("TweenMove");
  return ValueTween(object, duration, [object] { return object->Position(); },
                    [object](Vector3 v) { object->SetPosition(v); }, to);
}

TweenPtr TweenLocalMove(GameObject* object, Vector3 to, float duration) {
  if (!object) return Refuse("TweenLocalMove");
  return ValueTween(object, duration, [object] { return object->localPosition; },
                    [object](Vector3 v) { object->localPosition = v; }, to);
}

TweenPtr TweenScale(GameObject* object, Vector3 to, float duration) {
  if (!object) return Refuse("TweenScale");
  return ValueTween(object, duration, [object] { return object->localScale; },
                    [object](Vector3 v) { object->localScale = v; }, to);
}

TweenPtr TweenScale(GameObject* object, float to, float duration) {
  return TweenScale(object, Vector3{to, to, to}, duration);
}

TweenPtr TweenPath(GameObject* object, const std::vector<Vector2>& points, float duration) {
  if (!object) return Refuse("TweenPath");
  // One segment takes three points; the curve's first point is the object's own position.
  if (points.size() < 3) return Refuse("TweenPath (fewer than three points)");
  if (points.size() % 3 != 0) Log::Error("TweenPath: the points are not in threes; the last ones are left out");
  // What the start function works out and the step function reads. It is shared because the two
  // are separate function objects.
  struct Path {
    std::vector<Vector2> curve;  // p0, c1, c2, p1, c1, c2, p2 ...
    std::vector<float> lengths;  // cumulative, per sample
    std::vector<float> params;   // segment + fraction at each sample
    // The points are flat, so the depth found at the start is kept for the whole move.
    float z = 0;
  };
  auto path = std::make_shared<Path>();
  // A copy, as the caller's vector may be gone when the tween starts. The integer division drops
  // an incomplete group: of 7 points 6 are kept.
  const std::vector<Vector2> triplets(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(points.size() / 3 * 3));
  // The point at segment plus fraction: u = 1.25 is a quarter of the way through the second
  // segment. The end, where u equals the segment count, has no segment of its own and is taken as
  // fraction 1 of the last one.
  const auto at = [path](float u) {
    const size_t segments = (path->curve.size() - 1) / 3;
    const size_t i = std::min(segments - 1, static_cast<size_t>(u));
    const float s = std::clamp(u - static_cast<float>(i), 0.f, 1.f), r = 1 - s;
    const Vector2 *p = &path->curve[i * 3];
    return p[0] * (r * r * r) + p[1] * (3 * r * r * s) + p[2] * (3 * r * s * s) + p[3] * (s * s * s);
  };
  auto tween = LambdaTween::Create(
      duration,
      [path, object, triplets, at] {
        const Vector3 start = object->Position();
        path->z = start.z;
        path->curve = {start.XY()};
        // The input names the waypoint first, while the Bézier formula wants it after its two
        // control points, so each group is reordered.
        for (size_t i = 0; i + 2 < triplets.size(); i += 3) {
          path->curve.push_back(triplets[i + 1]);
          path->curve.push_back(triplets[i + 2]);
          path->curve.push_back(triplets[i]);
        }
        // Samples by length, so the object moves at an even speed.
        constexpr int kSamplesPerSegment = 48;
        const size_t segments = triplets.size() / 3;
        path->lengths = {0};
        path->params = {0};
        Vector2 last = path->curve.front();
        // Adds up straight chords, 48 to a segment, so that lengths[k] is the distance travelled
        // at params[k]. Sample 60 has u = 60 / 48 = 1.25. Both lists open with a 0 for the start.
        for (size_t k = 1; k <= segments * kSamplesPerSegment; ++k) {
          const float u = static_cast<float>(k) / kSamplesPerSegment;
          const Vector2 p = at(u);
          path->lengths.push_back(path->lengths.back() + (p - last).Length());
          path->params.push_back(u);
          last = p;
        }
      },
      [path, object, at](float eased, float, bool snapping) {
        if (path->lengths.size() < 2) return;
        const float total = path->lengths.back();
        // The eased fraction is taken as a share of the length, not of the curve parameter; long
        // and short segments are thus crossed at the same speed under a linear ease.
        const float want = eased * total;
        // Finds the first sample at or past the wanted length. The index is held to at least 1
        // because the sample before it is read too, and to the last sample when an overshooting
        // ease asks for more than the total.
        const auto it = std::lower_bound(path->lengths.begin(), path->lengths.end(), want);
        size_t k = static_cast<size_t>(std::clamp<std::ptrdiff_t>(it - path->lengths.begin(), 1,
                                                                  static_cast<std::ptrdiff_t>(path->lengths.size()) - 1));
        const float l0 = path->lengths[k - 1], l1 = path->lengths[k];
        // Neighbouring samples have equal lengths where the points coincide; the fraction is then
        // 0, which avoids a division by zero.
        const float f = l1 > l0 ? (want - l0) / (l1 - l0) : 0.f;
        Vector2 p = at(Mix(path->params[k - 1], path->params[k], f));
        if (snapping) p = Snap(p);
        object->SetPosition({p.x, p.y, path->z});
      });
  tween->SetTarget(object);
  return tween;
}

// Both ends are given, so there is nothing to read at the start. The tween has no target: whatever
// `onStep` refers to must live until the tween ends or is killed.
TweenPtr TweenColor(Color from, Color to, float duration, std::function<void(Color)> onStep) {
  if (!onStep) return Refuse("TweenColor");
  return LambdaTween::Create(duration, nullptr,
                             [from, to, onStep = std::move(onStep)](float eased, float, bool) { onStep(Mix(from, to, eased)); });
}

// Has no target either, so the getter and setter must stay usable until the tween is over.
TweenPtr TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  if (!getter || !setter) return Refuse("TweenFloat");
  return ValueTween<float>(nullptr, duration, std::move(getter), std::move(setter), to);
}

TweenPtr TweenMixerFloat(AudioMixer& mixer, const std::string& parameter, float to, float duration) {
  float probe = 0;
  // Only tests that the parameter can be read; the value to start from is read again when the
  // tween starts.
  if (!mixer.GetFloat(parameter, probe)) return Refuse(("TweenMixerFloat \"" + parameter + "\"").c_str());
  // Kept as a plain pointer with no target to guard it, so the mixer must outlive the tween.
  AudioMixer* m = &mixer;
  return ValueTween<float>(
      nullptr, duration,
      [m, parameter] {
        float v = 0;
        m->GetFloat(parameter, v);
        return v;
      },
      [m, parameter](float v) { m->SetFloat(parameter, v); }, to);
}

}  // namespace engine
