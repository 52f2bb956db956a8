/*
 * Holds bookings and channels in memory, keyed by id, and mirrors them to a file. The constructor
 * loads the file; later changes only mark the state unsaved until Flush, while results of showing
 * are saved directly. Poll finds what is due and runs the shower in place or on a worker, whose
 * answer a later Poll collects. The worker gets copies only, so the maps are touched just by the
 * thread that calls these methods. Delivered bookings stay in the map, which lets Status still
 * answer for them.
 */
#include "platform/desktop/window/DesktopNotificationScheduler.h"

#include <libnotify/notify.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/device/LocalClock.h"
#include "engine/storage/AppStorage.h"
#include "platform/desktop/program/NotificationBook.h"

namespace desktop {
namespace {

const char* const LOG_PREFIX = "[Notifications] ";

}  // namespace

DesktopNotificationScheduler::DesktopNotificationScheduler(Shower shower, ForegroundQuery inForeground, ShowOn showOn)
    : _shower(std::move(shower)), _inForeground(std::move(inForeground)), _showOn(showOn) {
  // Has to come first: the pass below works on the bookings read from the file.
  Load();
  // What fell due while the app was not running is past: it is not shown as new now.
  const std::int64_t now = engine::LocalClock::NowTicks();
  bool changed = false;
  for (auto& [id, booking] : _bookings) {
    if (!booking.delivered && booking.notification.FireTimeTicks <= now) {
      booking.delivered = true;
      changed = true;
    }
  }
  if (changed) Save();
}

void DesktopNotificationScheduler::Load() {
  const engine::SaveFileLibrary& files = engine::AppStorage::SaveFiles();
  // With no file, as on a first launch, the maps stay empty and ids start at 1.
  if (!files.Exists(FILE_NAME)) return;
  // A file that does not parse, or is not this record, has been set aside by the library (with its
  // warning). The bookings are not made again (only the first launch books them): the file is written
  // anew from what this run holds, so the next launch reads a whole one.
  std::optional<NotificationBook> book = files.LoadAs<NotificationBook>(FILE_NAME);
  if (!book) {
    engine::Log::Warning(std::string(LOG_PREFIX) + FILE_NAME +
                         " could not be read; starting with no booked notifications and writing the file anew");
    Save();
    return;
  }
  for (const std::string& what : book->dropped) {
    engine::Log::Warning(std::string(LOG_PREFIX) + FILE_NAME + ": dropped " + what + "; the others are kept");
  }
  _channels = std::move(book->channels);
  for (auto& [id, stored] : book->bookings) {
    // Whether a failure was logged is not stored, so each run warns afresh.
    _bookings[id] = Booking{std::move(stored.notification), std::move(stored.channelId), stored.delivered};
  }
  // Numbering goes on where the stored book left off, so new bookings do not take the ids of
  // loaded ones.
  _nextId = book->nextId;
  // Writes the file without the dropped entries, so the next launch does not warn about them
  // again.
  if (!book->dropped.empty()) Save();
}

void DesktopNotificationScheduler::Flush() {
  if (_unsaved) Save();
}

void DesktopNotificationScheduler::Save() {
  // Cleared here rather than in Flush, because a save made by Poll or Shown also writes pending
  // bookings and channels, and the next Flush then has nothing to do.
  _unsaved = false;
  NotificationBook book;
  book.channels = _channels;
  for (const auto& [id, booking] : _bookings) {
    book.bookings[id] = NotificationBook::Booking{booking.notification, booking.channelId, booking.delivered};
  }
  book.nextId = _nextId;
  engine::AppStorage::SaveFiles().SaveAs(FILE_NAME, book);
}

engine::NotificationChannel DesktopNotificationScheduler::GetChannel(const std::string& id) {
  auto it = _channels.find(id);
  // An unknown id gives a default channel and adds nothing to the map.
  return it != _channels.end() ? it->second : engine::NotificationChannel{};
}

void DesktopNotificationScheduler::RegisterChannel(const engine::NotificationChannel& channel) {
  _channels[channel.Id] = channel;
  _unsaved = true;
}

int DesktopNotificationScheduler::Send(const engine::Notification& notification, const std::string& channelId) {
  int id = _nextId++;
  // Nothing is shown from here. A fire time already past is simply due at the next Poll.
  _bookings[id] = Booking{notification, channelId};
  _unsaved = true;
  return id;
}

void DesktopNotificationScheduler::Cancel(int id) {
  // A notification already handed to the worker is not stopped; Shown finds no booking for its
  // answer and ignores it.
  if (_bookings.erase(id) != 0) _unsaved = true;
}

engine::NotificationStatus DesktopNotificationScheduler::Status(int id) {
  auto it = _bookings.find(id);
  if (it == _bookings.end()) return engine::NotificationStatus::Unknown;
  // Delivered also covers bookings that were never shown: those past due at launch and those that
  // fell due in the foreground. One whose showing failed still counts as Scheduled.
  return it->second.delivered ? engine::NotificationStatus::Delivered : engine::NotificationStatus::Scheduled;
}

DesktopNotificationScheduler::~DesktopNotificationScheduler() {
  // A notification being shown is waited for: its thread uses the shower, which goes with this object.
  if (_inFlight && _inFlight->answer.valid()) _inFlight->answer.wait();
  Flush();
}

bool DesktopNotificationScheduler::CollectWorker() {
  if (!_inFlight) return false;
  // A wait of zero seconds only asks whether the answer is there, so the caller is not held up.
  if (_inFlight->answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
  auto [ok, error] = _inFlight->answer.get();
  int id = _inFlight->id;
  _inFlight.reset();
  Shown(id, ok, error);
  // False also right after an answer was taken, so the same Poll can start the next notification.
  return false;
}

void DesktopNotificationScheduler::Shown(int id, bool ok, const std::string& error) {
  auto it = _bookings.find(id);
  if (it == _bookings.end()) return;  // cancelled meanwhile
  Booking& booking = it->second;
  if (ok) {
    engine::Log::Info(std::string(LOG_PREFIX) + "shown \"" + booking.notification.Title + "\"");
    booking.delivered = true;
    Save();
  } else if (!booking.failureLogged) {
    engine::Log::Warning(std::string(LOG_PREFIX) + "no desktop notification service answered (" + error + "); \"" +
                         booking.notification.Title + "\" stays booked and is shown once one does");
    // Poll tries again each time it comes round; this keeps it to one warning per booking and run.
    booking.failureLogged = true;
  }
}

void DesktopNotificationScheduler::Poll() {
  if (CollectWorker()) return;
  const std::int64_t now = engine::LocalClock::NowTicks();
  bool changed = false;
  for (auto& [id, booking] : _bookings) {
    // A fire time equal to now is due: with now at 1000, a booking for 1000 is handled and one for
    // 1001 waits.
    if (booking.delivered || booking.notification.FireTimeTicks > now) continue;
    const engine::Notification& notification = booking.notification;
    // Without a foreground query the app counts as being in the background, and the notification
    // is shown.
    if (!notification.ShowInForeground && _inForeground && _inForeground()) {
      engine::Log::Info(std::string(LOG_PREFIX) + "\"" + notification.Title +
                        "\" fell due while the app is in the foreground; it is not shown");
      // Marked as delivered so that it does not pop up later, when the window loses the focus.
      booking.delivered = true;
      changed = true;
      continue;
    }
    if (!_shower) continue;
    if (_showOn == ShowOn::Worker) {
      // Copies for the thread: Cancel may erase the booking while it is being shown.
      Shower shower = _shower;
      engine::Notification copy = notification;
      _inFlight = InFlight{id, std::async(std::launch::async, [shower, copy] {
                             std::string error;
                             bool ok = shower(copy, error);
                             return std::make_pair(ok, error);
                           })};
      // There is room for one answer only, so other due bookings wait for a later Poll; the map's
      // order puts the lowest id first.
      break;
    }
    std::string error;
    bool ok = _shower(notification, error);
    // Changes the booking but never erases it, so the loop over the map stays valid.
    Shown(id, ok, error);
  }
  // Needed only for those passed over in the foreground; Shown saves by itself.
  if (changed) Save();
}

bool DesktopNotificationScheduler::ShowWithLibnotify(const engine::Notification& notification, std::string& error) {
  // Without a session bus libnotify would try to start one (dbus-launch), which may never come back.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable that is set but empty counts as missing.
  if (bus == nullptr || *bus == '\0') {
    error = "no session bus: DBUS_SESSION_BUS_ADDRESS is not set";
    return false;
  }
  // The library is started at the first use and then stays up for later notifications, until a
  // failure shuts it down.
  if (!notify_is_initted() && !notify_init("Quelmar")) {
    error = "libnotify could not start";
    return false;
  }
  NotifyNotification* shown = notify_notification_new(notification.Title.c_str(), notification.Text.c_str(), nullptr);
  // GLib requires an error pointer to start as null; it is filled only on failure and is then ours
  // to free.
  GError* failure = nullptr;
  bool ok = notify_notification_show(shown, &failure) != FALSE;
  if (!ok) {
    // A refusal can come without an error object, hence the fallback text.
    error = failure != nullptr ? failure->message : "the notification was refused";
    // A service that was missing may appear later: start afresh at the next try.
    notify_uninit();
  }
  if (failure != nullptr) g_error_free(failure);
  // Gives up our reference to the object only; this does not close the notification on the
  // desktop.
  g_object_unref(G_OBJECT(shown));
  return ok;
}

}  // namespace desktop
