// App-wide timing settings, read by the platform's frame pacing.
#pragma once

namespace engine {

struct Application {
  /// Frames a second a window is held to (vsync may be missing or faster); 0: as
  /// fast as the device presents.
  static inline int targetFrameRate = 60;
};

}  // namespace engine
