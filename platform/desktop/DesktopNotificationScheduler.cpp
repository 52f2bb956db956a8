/*
 * Keeps a table of booked notifications, mirrors it to a save file and shows each entry once its
 * time has come. Changes to channels, bookings and their delivered state are followed by a Save,
 * so the file matches the table. Poll drives the showing: it first collects the answer of a
 * running worker, then looks for due bookings and calls the shower directly or on a thread. Both
 * ways end in Shown, which marks the booking delivered or leaves it for a later Poll. The table
 * itself is touched only by the calling thread; the worker gets copies.
 */
#include "platform/desktop/DesktopNotificationScheduler.h"

#include <libnotify/notify.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/device/LocalClock.h"
#include "engine/storage/AppStorage.h"

namespace desktop {
namespace {

using nlohmann::json;

const char* const LOG_PREFIX = "[Notifications] ";

}  // namespace

// Load has to come first, as the pass below works on the bookings it restored. With now at 100, a
// booking for 90 or 100 is marked delivered and one for 101 stays scheduled.
DesktopNotificationScheduler::DesktopNotificationScheduler(Shower shower, ForegroundQuery inForeground, ShowOn showOn)
    : _shower(std::move(shower)), _inForeground(std::move(inForeground)), _showOn(showOn) {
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

// Reads into local maps and moves them into the members at the very end. A missing key, a wrong
// type or an empty channel id throws before that, so a bad file leaves the object empty with ids
// from 1, not half filled. No file at all is the normal first run and logs nothing.
void DesktopNotificationScheduler::Load() {
  auto record = engine::AppStorage::SaveFiles().Load(FILE_NAME);
  if (!record) return;
  try {
    std::map<std::string, engine::NotificationChannel> channels;
    std::map<int, Booking> bookings;
    for (const auto& item : record->at("channels")) {
      engine::NotificationChannel channel;
      channel.Id = item.at("id").get<std::string>();
      channel.Name = item.at("name").get<std::string>();
      channel.Description = item.at("description").get<std::string>();
      if (channel.Id.empty()) throw std::invalid_argument("a channel has no id");
      channels[channel.Id] = channel;
    }
    for (const auto& item : record->at("bookings")) {
      Booking booking;
      booking.notification.Title = item.at("title").get<std::string>();
      booking.notification.Text = item.at("text").get<std::string>();
      booking.notification.FireTimeTicks = item.at("fireTimeTicks").get<std::int64_t>();
      booking.channelId = item.at("channel").get<std::string>();
      booking.delivered = item.at("delivered").get<bool>();
      bookings[item.at("id").get<int>()] = std::move(booking);
    }
    int nextId = record->at("nextId").get<int>();
    // Keeps new ids clear of the stored ones, since Send would overwrite a booking with the same
    // id. The map is sorted, so rbegin holds the highest: with bookings up to 7 and a nextId of 5,
    // the next id becomes 8.
    if (!bookings.empty() && nextId <= bookings.rbegin()->first) nextId = bookings.rbegin()->first + 1;
    _channels = std::move(channels);
    _bookings = std::move(bookings);
    _nextId = nextId;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string(LOG_PREFIX) + FILE_NAME + " could not be read (" + error.what() +
                       "); starting with no booked notifications");
  }
}

// Load needs the keys written here, except fireTime, which is a readable form of fireTimeTicks.
// failureLogged is not kept, so a new run may warn again about the same booking.
void DesktopNotificationScheduler::Save() const {
  json channels = json::array();
  for (const auto& [id, channel] : _channels) {
    channels.push_back({{"id", channel.Id}, {"name", channel.Name}, {"description", channel.Description}});
  }
  json bookings = json::array();
  for (const auto& [id, booking] : _bookings) {
    bookings.push_back({{"id", id},
                        {"channel", booking.channelId},
                        {"title", booking.notification.Title},
                        {"text", booking.notification.Text},
                        {"fireTimeTicks", booking.notification.FireTimeTicks},
                        {"fireTime", engine::LocalClock::Format(booking.notification.FireTimeTicks)},
                        {"delivered", booking.delivered}});
  }
  engine::AppStorage::SaveFiles().Save(FILE_NAME,
                                       json{{"nextId", _nextId}, {"channels", channels}, {"bookings", bookings}});
}

engine::NotificationChannel DesktopNotificationScheduler::GetChannel(const std::string& id) {
  auto it = _channels.find(id);
  return it != _channels.end() ? it->second : engine::NotificationChannel{};
}

void DesktopNotificationScheduler::RegisterChannel(const engine::NotificationChannel& channel) {
  _channels[channel.Id] = channel;
  Save();
}

// Nothing is shown here, even when the time has already passed; the next Poll picks the booking
// up. The id is counted up before Save, so the stored nextId is already past it.
int DesktopNotificationScheduler::Send(const engine::Notification& notification, const std::string& channelId) {
  int id = _nextId++;
  _bookings[id] = Booking{notification, channelId};
  Save();
  return id;
}

// A notification already handed to the worker is not stopped; its answer then finds no booking in
// Shown. An unknown id does nothing and writes no file.
void DesktopNotificationScheduler::Cancel(int id) {
  if (_bookings.erase(id) != 0) Save();
}

// Delivered also covers bookings that were settled without being shown: those missed between runs
// and those that fell due in the foreground.
engine::NotificationStatus DesktopNotificationScheduler::Status(int id) {
  auto it = _bookings.find(id);
  if (it == _bookings.end()) return engine::NotificationStatus::Unknown;
  return it->second.delivered ? engine::NotificationStatus::Delivered : engine::NotificationStatus::Scheduled;
}

DesktopNotificationScheduler::~DesktopNotificationScheduler() {
  // A notification being shown is waited for: its thread uses the shower, which goes with this object.
  if (_inFlight && _inFlight->answer.valid()) _inFlight->answer.wait();
}

bool DesktopNotificationScheduler::CollectWorker() {
  if (!_inFlight) return false;
  // A wait of zero seconds just asks whether the answer is there, so the frame is not held up.
  if (_inFlight->answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
  // get may be called once per future, so the slot is emptied right after and is free for the next
  // notification.
  auto [ok, error] = _inFlight->answer.get();
  int id = _inFlight->id;
  _inFlight.reset();
  Shown(id, ok, error);
  return false;
}

// Looks the booking up by id because it may have been cancelled while the worker ran. On failure
// delivered stays false, which is what makes Poll try again; failureLogged limits the warning to
// one for each booking, as Poll repeats about once a second.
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
    booking.failureLogged = true;
  }
}

void DesktopNotificationScheduler::Poll() {
  // One worker at a time: while it is busy, nothing else is examined, and bookings that fall due
  // wait for a later Poll.
  if (CollectWorker()) return;
  const std::int64_t now = engine::LocalClock::NowTicks();
  bool changed = false;
  for (auto& [id, booking] : _bookings) {
    if (booking.delivered || booking.notification.FireTimeTicks > now) continue;
    const engine::Notification& notification = booking.notification;
    // A booking with ShowInForeground set skips this test and is shown anyway. The others are
    // settled for good here, so they do not pop up later when the window loses the foreground.
    if (!notification.ShowInForeground && _inForeground && _inForeground()) {
      engine::Log::Info(std::string(LOG_PREFIX) + "\"" + notification.Title +
                        "\" fell due while the app is in the foreground; it is not shown");
      booking.delivered = true;
      changed = true;
      continue;
    }
    if (!_shower) continue;
    if (_showOn == ShowOn::Worker) {
      // Copies, because the thread runs on after this call and Cancel may erase the booking
      // meanwhile.
      Shower shower = _shower;
      engine::Notification copy = notification;
      _inFlight = InFlight{id, std::async(std::launch::async, [shower, copy] {
                             std::string error;
                             bool ok = shower(copy, error);
                             return std::make_pair(ok, error);
                           })};
      // Leaves the loop, not the method, so foreground bookings settled earlier in this pass are
      // still saved below.
      break;
    }
    std::string error;
    bool ok = _shower(notification, error);
    // Shown changes fields of the booking but erases nothing, so the loop over the map stays
    // valid.
    Shown(id, ok, error);
  }
  if (changed) Save();
}

bool DesktopNotificationScheduler::ShowWithLibnotify(const engine::Notification& notification, std::string& error) {
  // Without a session bus libnotify would try to start one (dbus-launch), which may never come back.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') {
    error = "no session bus: DBUS_SESSION_BUS_ADDRESS is not set";
    return false;
  }
  // The library stays initialised between calls, so this normally runs once, and again after a
  // failed show has shut it down.
  if (!notify_is_initted() && !notify_init("Quelmar")) {
    error = "libnotify could not start";
    return false;
  }
  NotifyNotification* shown = notify_notification_new(notification.Title.c_str(), notification.Text.c_str(), nullptr);
  GError* failure = nullptr;
  bool ok = notify_notification_show(shown, &failure) != FALSE;
  if (!ok) {
    // The message is copied into error here, before the GError that owns it is freed below.
    error = failure != nullptr ? failure->message : "the notification was refused";
    // A service that was missing may appear later: start afresh at the next try.
    notify_uninit();
  }
  if (failure != nullptr) g_error_free(failure);
  g_object_unref(G_OBJECT(shown));
  return ok;
}

}  // namespace desktop
