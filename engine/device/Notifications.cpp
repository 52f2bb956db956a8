/*
 * Passes notification calls to the current engine's scheduler and tells the recorder about
 * changes. The record follows the scheduler call, so a call that throws leaves none. GetChannel
 * and Status only ask and are not recorded.
 */
#include "engine/device/Notifications.h"

#include <utility>

#include "engine/device/RecordingNotificationScheduler.h"
#include "engine/loop/Engine.h"

namespace engine {
namespace {

struct NotificationState {
  std::shared_ptr<INotificationScheduler> scheduler;
  std::function<void(const NotificationRecord&)> recorder;
};

// The scheduler and recorder belong to the engine that runs, like every other service.
NotificationState& State() { return Engine::Current().Subsystem<NotificationState>(); }

void Tell(NotificationRecord record) {
  // A copy: the recorder may replace itself while it runs.
  auto recorder = State().recorder;
  if (recorder) recorder(record);
}

}  // namespace

void Notifications::SetScheduler(std::shared_ptr<INotificationScheduler> scheduler) {
  State().scheduler = std::move(scheduler);
}

// The default is stored in the slot, so bookings survive from one call to the next. The returned
// reference does not keep the scheduler alive, so do not hold it across SetScheduler.
INotificationScheduler& Notifications::Scheduler() {
  auto& slot = State().scheduler;
  if (!slot) slot = std::make_shared<RecordingNotificationScheduler>();
  return *slot;
}

NotificationChannel Notifications::GetChannel(const std::string& id) { return Scheduler().GetChannel(id); }

void Notifications::RegisterChannel(const NotificationChannel& channel) {
  Scheduler().RegisterChannel(channel);
  Tell({"channel", 0, channel.Id, 0, {}, {}});
}

int Notifications::Send(const Notification& notification, const std::string& channelId) {
  int id = Scheduler().Send(notification, channelId);
  // Told after booking because the record carries the id the scheduler has just answered.
  Tell({"send", id, channelId, notification.FireTimeTicks, notification.Title, notification.Text});
  return id;
}

void Notifications::Cancel(int id) {
  Scheduler().Cancel(id);
  // Recorded whether or not the scheduler knew the id, since its Cancel answers nothing.
  Tell({"cancel", id, {}, 0, {}, {}});
}

NotificationStatus Notifications::Status(int id) { return Scheduler().Status(id); }

void Notifications::SetRecorder(std::function<void(const NotificationRecord&)> recorder) {
  State().recorder = std::move(recorder);
}

}  // namespace engine
