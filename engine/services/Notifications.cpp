/*
 * Keeps channels and scheduled notifications in two in-memory lists and logs what was accepted. A
 * channel has to be registered before a notification can name it, because sending looks its id up
 * first. Bad input is refused with an error line and leaves both lists as they were.
 */
#include "engine/services/Notifications.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceLog.h"

namespace engine {

bool DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Error("A notification channel needs an id; it is not registered.");
    return false;
  }
  // Replacing in place keeps ids unique, and notifications already scheduled on this id still
  // match it.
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

bool DesktopNotifications::IsDateTime(const std::string& text) { return LocalDateTime::Parse(text).has_value(); }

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
    // The finite check matters for NaN, which compares false with < 0 and would otherwise pass.
    // Zero is accepted.
    if (!std::isfinite(notification.fireInSeconds) || notification.fireInSeconds < 0) {
      Log::Error("The notification \"" + notification.title + "\" has no usable time; it is not scheduled.");
      return 0;
    }
    // Only the log text is rounded and cut to fit: 90.4 gives "in 90 s", while the stored
    // notification keeps its exact value.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "in %.0f s", notification.fireInSeconds);
    when = buffer;
  }
  // Taken after every check, so a refused request uses up no number. CancelAll does not reset the
  // counter, so ids are not reused.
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
