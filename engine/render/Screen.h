// The screen the game draws to: its size in pixels and its density.
#pragma once

#include <string>

namespace engine {

struct Screen {
  static inline int width = 1920;
  static inline int height = 1080;
  /// Dots per inch (160 is a typical phone's baseline density).
  static inline float dpi = 160.f;
  /// The app's version text.
  static std::string AppVersion();
};

}  // namespace engine
