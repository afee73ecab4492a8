// The device's local date and time, as the game sees it. In a window it is the
// real clock. Headless it starts at a fixed moment (or the one the program
// gives) and runs with the frames, so a play-through gives the same result
// whenever it is played.
#pragma once

#include <optional>

#include "engine/core/Calendar.h"

namespace engine {

class DeviceClock {
 public:
  /// Where a headless clock starts unless told otherwise.
  static constexpr LocalDateTime kHeadlessStart{2026, 6, 1, 10, 0, 0};

  /// The local date and time now.
  static LocalDateTime Now();
  /// From now on the clock reads `start` plus the frames' time since this call;
  /// nothing: the real clock.
  static void Start(std::optional<LocalDateTime> start);
};

}  // namespace engine
