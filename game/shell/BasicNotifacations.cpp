#include "game/shell/BasicNotifacations.h"

#include "engine/services/Services.h"

namespace game {

std::string BasicNotifacations::FireAt(std::tm localNow) {
  localNow.tm_mday += kDaysLater;
  // Let mktime find whether summer time applies on that day, so the clock time stays.
  localNow.tm_isdst = -1;
  std::mktime(&localNow);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &localNow);
  return text;
}

std::string BasicNotifacations::FireAtFromNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FireAt(local);
}

void BasicNotifacations::Start() {
  auto& service = engine::Services::Notifications();
  engine::NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = "Default Channel";
  channel.description = "Generic notification";
  channel.importance = engine::NotificationChannel::Importance::Default;
  service.RegisterChannel(channel);

  engine::Notification reminder;
  reminder.title = kTitle;
  reminder.text = kText;
  reminder.smallIcon = "icon";
  reminder.largeIcon = "logo";
  reminder.fireAt = FireAtFromNow();
  service.SendNotification(reminder, kChannelId);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::BasicNotifacations)
