/*
 * Start registers the notification channel, then sends one reminder to it, with a fire time worked
 * out from the device's local clock.
 */
#include "game/shell/BasicNotifacations.h"

#include "engine/core/DeviceClock.h"
#include "engine/services/Services.h"

namespace game {

// Whole days are added to the date, so month ends roll over: 2024-03-20 18:30:00 gives 2024-04-01
// 18:30:00.
std::string BasicNotifacations::FireAt(const engine::LocalDateTime& localNow) {
  return localNow.PlusDays(kDaysLater).ToString();
}

std::string BasicNotifacations::FireAtFromNow() { return FireAt(engine::DeviceClock::Now()); }

void BasicNotifacations::Start() {
  auto& service = engine::Services::Notifications();
  engine::NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = "Default Channel";
  channel.description = "Generic notification";
  channel.importance = engine::NotificationChannel::Importance::Default;
  // The channel goes first because the reminder is sent to it by id.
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
