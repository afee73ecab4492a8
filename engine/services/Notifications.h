// Local notifications: channels the player can mute, and reminders scheduled
// for later. The desktop backend keeps the schedule (and logs every request)
// but shows nothing; an Android build swaps in the system's notifications.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  enum class Importance { Low, Default, High } importance = Importance::Default;
  std::string description;
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  /// When it fires: `fireAt` ("YYYY-MM-DD HH:MM[:SS]" or with a 'T', local time)
  /// when given, else this many seconds from now.
  double fireInSeconds = 0;
  std::string fireAt;
};

struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  Notification notification;
  /// Game seconds it was sent at.
  double sentAt = 0;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  /// Registers (or updates) a channel; false for an empty id.
  virtual bool RegisterChannel(const NotificationChannel& channel) = 0;
  /// Schedules a notification on a registered channel; its id (above 0), or 0
  /// with one log line when the channel or the time is not usable.
  virtual int SendNotification(const Notification& notification, const std::string& channelId) = 0;
  virtual void CancelAll() = 0;
  virtual std::vector<ScheduledNotification> Scheduled() const = 0;
  virtual std::vector<NotificationChannel> Channels() const = 0;
};

/// Keeps the schedule in memory; nothing pops up.
class DesktopNotifications final : public NotificationService {
 public:
  bool RegisterChannel(const NotificationChannel& channel) override;
  int SendNotification(const Notification& notification, const std::string& channelId) override;
  void CancelAll() override;
  std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }
  std::vector<NotificationChannel> Channels() const override { return channels_; }

  /// True for "YYYY-MM-DD HH:MM" or "YYYY-MM-DDTHH:MM:SS" with a real date and time.
  static bool IsDateTime(const std::string& text);

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  int nextId_ = 1;
};

}  // namespace engine
