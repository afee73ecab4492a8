// The frame clock. Headless the frame time is fixed at 1/60 s so a play-through
// repeats exactly; in a window it is the measured time of the last frame.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  /// Seconds of game time the last frame took.
  static inline float deltaTime = 1.f / 60.f;
  /// Game seconds since the engine started.
  static inline double time = 0;
  /// Frames stepped so far; the first frame is 1.
  static inline int64_t frameCount = 0;
  /// The engine's millisecond clock (follows game time headless, the wall clock in a window).
  static inline double realtimeMs = 0;
  /// The game never slows or speeds time.
  static constexpr float timeScale = 1.f;
};

}  // namespace engine
