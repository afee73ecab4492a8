// Touches and the primary pointer, as the game reads them each frame.
//
// Screen positions are pixels with the origin at the top-left, y down. In a
// window the mouse acts as the first finger; on a touch screen real fingers are
// used. The first finger is also reported as the primary pointer button, so code
// that reads either sees the same gesture. Fed events take effect at the start of
// the next frame.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  /// 1 for a single tap; one more for each touch that begins close in time and
  /// place to the end of the last one.
  int tapCount = 1;
};

class Input {
 public:
  /// Two taps count as one gesture when the second begins within this time of the
  /// first one's end and this far from it.
  static constexpr double kMultiTapSeconds = 0.5;
  static constexpr float kMultiTapPixels = 40.f;

  // Reading (this frame) -----------------------------------------------------
  static int TouchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  /// Primary button (0): went down this frame / is held / went up this frame.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();

  /// Off: only the first finger is reported.
  static void SetMultiTouchEnabled(bool enabled);
  static bool MultiTouchEnabled();

  /// For something that covers the whole screen (an ad) and has already read this
  /// frame's touches: everyone reading after it sees no touch and no pointer
  /// button until the next frame. Fingers are still followed, so a touch that
  /// lifts in a later frame is reported as it really goes.
  static void SwallowTouches();

  // Feeding (device backends and the automation driver) ---------------------------
  enum class FingerEvent { Down, Move, Stay, Up, Cancel };
  static void FeedFinger(int fingerId, FingerEvent event, Vector2 position);
  /// The mouse as the first finger: button changes and moves.
  static void FeedMouse(bool buttonDown, Vector2 position);
  static void FeedMouseMove(Vector2 position);

  /// Builds this frame's touches from what was fed (the engine calls it first in
  /// every frame).
  static void BeginFrame();
  static void Reset();
  /// Resets, then builds the touches at the start of every frame of `engine`. The
  /// platform installs it after its own event pump; a test of a lower module may
  /// install it alone. Only the latest install acts.
  static void Install(Engine& engine);
};

}  // namespace engine
