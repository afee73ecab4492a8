#include "engine/services/Notifications.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceLog.h"

namespace engine {

bool DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Error("A notification channel needs an id; it is not registered.");
    return false;
  }
  for (auto& c : channels_)
    if (c.id == channel.id) {
      c = channel;
      ServiceLog::Record("notifications", "channel updated " + channel.id);
      return true;
    }
  channels_.push_back(channel);
  ServiceLog::Record("notifications", "channel registered " + channel.id + " (" + channel.name + ")");
  return true;
}

bool DesktopNotifications::IsDateTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep = 0;
  int used = 0;
  const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n:%2d%n", &y, &mo, &d, &sep, &h, &mi, &used, &s, &used);
  if (n < 6 || (sep != ' ' && sep != 'T') || used != static_cast<int>(text.size())) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return false;
  return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

int DesktopNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
  bool known = false;
  for (auto& c : channels_) known = known || c.id == channelId;
  if (!known) {
    Log::Error("There is no notification channel \"" + channelId + "\"; \"" + notification.title + "\" is not scheduled.");
    return 0;
  }
  std::string when;
  if (!notification.fireAt.empty()) {
    if (!IsDateTime(notification.fireAt)) {
      Log::Error("The notification time \"" + notification.fireAt + "\" is not a date and time; \"" +
                 notification.title + "\" is not scheduled.");
      return 0;
    }
    when = "at " + notification.fireAt;
  } else {
    if (!std::isfinite(notification.fireInSeconds) || notification.fireInSeconds < 0) {
      Log::Error("The notification \"" + notification.title + "\" has no usable time; it is not scheduled.");
      return 0;
    }
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "in %.0f s", notification.fireInSeconds);
    when = buffer;
  }
  const int id = nextId_++;
  scheduled_.push_back({id, channelId, notification, Time::time});
  ServiceLog::Record("notifications", "scheduled #" + std::to_string(id) + " \"" + notification.title + "\" on " +
                                          channelId + " " + when);
  return id;
}

void DesktopNotifications::CancelAll() {
  ServiceLog::Record("notifications", "cancelled all (" + std::to_string(scheduled_.size()) + ")");
  scheduled_.clear();
}

}  // namespace engine
