#pragma once
// The desktop's notification scheduler: booked notifications are kept in the data directory
// ("desktop-notifications.json"), so a later run still knows them, and each one that falls due while the
// app runs and its window is not in the foreground is shown through the desktop's notification service.
// None is shown while the window is in the foreground, and one that fell due while the app was not
// running is not shown as new. When no notification service answers, the notification stays booked and is
// tried again, so nothing is lost. Bookings, cancellations and channels are written by Flush (and when the
// scheduler goes), so a series booked at once is one write of the file rather than one per booking.

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/device/INotificationScheduler.h"

namespace desktop {

class DesktopNotificationScheduler final : public engine::INotificationScheduler {
 public:
  static constexpr const char* FILE_NAME = "desktop-notifications.json";

  // Shows one notification; false, with the reason, when no notification service answered.
  using Shower = std::function<bool(const engine::Notification& notification, std::string& error)>;
  using ForegroundQuery = std::function<bool()>;

  // With ShowOn::Worker the shower runs on a thread of its own (one notification at a time), so a
  // notification service that is slow to answer never holds up a frame; Poll takes its answer later.
  enum class ShowOn { Caller, Worker };

  DesktopNotificationScheduler(Shower shower, ForegroundQuery inForeground, ShowOn showOn = ShowOn::Caller);
  ~DesktopNotificationScheduler() override;

  engine::NotificationChannel GetChannel(const std::string& id) override;
  void RegisterChannel(const engine::NotificationChannel& channel) override;
  int Send(const engine::Notification& notification, const std::string& channelId) override;
  void Cancel(int id) override;
  engine::NotificationStatus Status(int id) override;

  // Shows what has fallen due; the window calls it about once a second.
  void Poll();
  // Writes the file when bookings or channels changed since it was last written; the window calls it
  // once a frame, after the frame is on screen.
  void Flush();

  // The desktop's notification service through libnotify.
  static bool ShowWithLibnotify(const engine::Notification& notification, std::string& error);

 private:
  struct Booking {
    engine::Notification notification;
    std::string channelId;
    bool delivered = false;
    bool failureLogged = false;
  };

  void Load();
  void Save();
  // Takes the worker's answer when it has one; true while a notification is still being shown.
  bool CollectWorker();
  void Shown(int id, bool ok, const std::string& error);

  Shower _shower;
  ForegroundQuery _inForeground;
  ShowOn _showOn;
  struct InFlight {
    int id = 0;
    std::future<std::pair<bool, std::string>> answer;
  };
  std::optional<InFlight> _inFlight;
  std::map<std::string, engine::NotificationChannel> _channels;
  std::map<int, Booking> _bookings;
  int _nextId = 1;
  bool _unsaved = false;  // changed since the file was last written
};

}  // namespace desktop
