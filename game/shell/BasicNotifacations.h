// Schedules, at every start, one reminder inviting the child back twelve days
// later, on the "channel_id" channel. Earlier reminders are left in place.
#pragma once

#include <string>

#include "engine/core/Core.h"

namespace game {

class BasicNotifacations final : public engine::Component {
  ZV_COMPONENT(BasicNotifacations)
 public:
  static constexpr const char* kChannelId = "channel_id";
  static constexpr int kDaysLater = 12;
  static constexpr const char* kTitle = "Builder Tobrik misses you!";
  static constexpr const char* kText = "Build him something to cheer him up.";

  void Start() override;

  /// The same clock time twelve days after `localNow`, as "YYYY-MM-DD HH:MM:SS".
  static std::string FireAt(const engine::LocalDateTime& localNow);
  /// FireAt of the device's local time now (DeviceClock).
  static std::string FireAtFromNow();
};

}  // namespace game
