/*
 * Gives the local time from one of two sources: a chosen start moved on by the engine's own
 * elapsed time, or the system clock when no start was set.
 */
#include "engine/core/DeviceClock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct ClockState {
  std::optional<LocalDateTime> start;
  double startedAtMs = 0;
};

ClockState& TheClock() {
  static ClockState state;
  return state;
}

}  // namespace

// The current engine time becomes the zero point, so the clock reads exactly `start` at this call.
void DeviceClock::Start(std::optional<LocalDateTime> start) { TheClock() = {start, Time::realtimeMs}; }

LocalDateTime DeviceClock::Now() {
  const ClockState& s = TheClock();
  if (s.start) {
    // Only whole seconds count: 1999 ms after the start is still one second.
    const double seconds = std::floor((Time::realtimeMs - s.startedAtMs) / 1000.0);
    return s.start->PlusSeconds(static_cast<int64_t>(seconds));
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A leap second reads as the one before it.
  const int second = std::min(local.tm_sec, 59);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second};
}

}  // namespace engine
