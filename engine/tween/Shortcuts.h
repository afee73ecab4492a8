// Ready-made tweens of the engine's objects, as the game uses them. Each one
// is tied to its target: destroying the target ends the tween quietly, and
// KillTweensOf(target) stops it where it stands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class CanvasGroup;
class AudioMixer;
namespace ui {
class Image;
class Text;
}  // namespace ui

class Tween;

enum class ShakeRandomnessMode { Full, Harmonic };

/// The x of a RectTransform's anchoredPosition.
std::shared_ptr<Tween> TweenAnchorPosX(RectTransform* rect, float to, float duration);
std::shared_ptr<Tween> TweenAnchorPos(RectTransform* rect, Vector2 to, float duration);

/// Swings localScale by `punch` and back, `vibrato` swings a second, each
/// `elasticity` (0..1) as far back as forth; ends exactly where it started.
std::shared_ptr<Tween> PunchScale(GameObject* object, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
/// Shakes localScale by up to `strength`, `vibrato` shakes a second, each turning
/// up to `randomness` degrees from the last; ends where it started.
std::shared_ptr<Tween> ShakeScale(GameObject* object, float duration, float strength = 1, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true,
                                  ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
std::shared_ptr<Tween> ShakeScale(GameObject* object, float duration, Vector3 strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true,
                                  ShakeRandomnessMode mode = ShakeRandomnessMode::Full);

std::shared_ptr<Tween> TweenFade(CanvasGroup* group, float to, float duration);
std::shared_ptr<Tween> TweenFade(ui::Image* image, float to, float duration);
std::shared_ptr<Tween> TweenFade(ui::Text* text, float to, float duration);
std::shared_ptr<Tween> TweenColor(ui::Image* image, Color to, float duration);

/// World position.
std::shared_ptr<Tween> TweenMoveX(GameObject* object, float to, float duration);
std::shared_ptr<Tween> TweenMoveY(GameObject* object, float to, float duration);
std::shared_ptr<Tween> TweenMove(GameObject* object, Vector3 to, float duration);
std::shared_ptr<Tween> TweenLocalMove(GameObject* object, Vector3 to, float duration);
/// localScale.
std::shared_ptr<Tween> TweenScale(GameObject* object, Vector3 to, float duration);
std::shared_ptr<Tween> TweenScale(GameObject* object, float to, float duration);

/// Moves the world position along cubic Bézier segments at an even speed. The
/// points come in threes: waypoint, first control point (leaving the previous
/// waypoint, the start for the first), second control point (arriving at the
/// waypoint). Make it loop with SetLoops(-1).
std::shared_ptr<Tween> TweenPath(GameObject* object, const std::vector<Vector2>& points, float duration);

/// A colour that exists only as the values handed to `onStep` every frame.
std::shared_ptr<Tween> TweenColor(Color from, Color to, float duration, std::function<void(Color)> onStep);
std::shared_ptr<Tween> TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to,
                                  float duration);
/// An exposed mixer parameter in decibels ("Music Volume").
std::shared_ptr<Tween> TweenMixerFloat(AudioMixer& mixer, const std::string& parameter, float to, float duration);

}  // namespace engine
