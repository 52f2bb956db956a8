#include "platform/web/WebPhoneState.h"

#include "app/modes/gun/GunGameViewController.h"
#include "app/views/GameUIView.h"
#include "app/views/PreviewSelectItemUIView.h"
#include "engine/device/LocalClock.h"
#include "engine/device/Notifications.h"

namespace web {

WebPhoneState::WebPhoneState() : _scheduler(std::make_shared<engine::RecordingNotificationScheduler>()) {
  engine::Notifications::SetScheduler(_scheduler);
}

WebPhoneState::~WebPhoneState() { engine::Notifications::SetScheduler(nullptr); }

void WebPhoneState::Update(const engine::SceneManager& scenes) {
  bool gameView = false;
  for (const quelmar::GameUIView* view : scenes.FindObjectsOfType<quelmar::GameUIView>(true)) {
    // The item preview of a list is not play.
    if (dynamic_cast<const quelmar::PreviewSelectItemUIView*>(view) != nullptr) continue;
    if (view->IsShowing() || view->IsVisible()) gameView = true;
  }
  _gameView = gameView;
  bool fullscreen = false;
  for (const quelmar::GunGameViewController* gun : scenes.FindObjectsOfType<quelmar::GunGameViewController>()) {
    if (gun->IsFullscreen()) fullscreen = true;
  }
  _fullscreen = _gameView && fullscreen;
  // The bookings are read again only when they changed (booked or cancelled).
  const auto& bookings = _scheduler->Bookings();
  const int lastId = bookings.empty() ? 0 : bookings.rbegin()->first;
  if (bookings.size() == _bookingCount && lastId == _lastBookingId && _scheduler->CancelledCount() == _cancelled)
    return;
  _bookingCount = bookings.size();
  _lastBookingId = lastId;
  _cancelled = _scheduler->CancelledCount();
  nlohmann::json reminders = nlohmann::json::array();
  for (const auto& [id, booking] : bookings) {
    reminders.push_back({{"id", id},
                         {"channel", booking.channelId},
                         {"fireTime", engine::LocalClock::Format(booking.notification.FireTimeTicks)},
                         {"title", booking.notification.Title},
                         {"text", booking.notification.Text}});
  }
  _reminders = std::move(reminders);
  _remindersFresh = true;
}

std::string WebPhoneState::Take() {
  // Asked every frame: most frames nothing changed, and the bookings are compared only once rebuilt.
  if (_gameView == _gameViewSent && _fullscreen == _fullscreenSent && !_remindersFresh) return std::string();
  nlohmann::json changes = nlohmann::json::object();
  if (_gameView != _gameViewSent) {
    changes["gameView"] = _gameView;
    _gameViewSent = _gameView;
  }
  if (_fullscreen != _fullscreenSent) {
    changes["fullscreen"] = _fullscreen;
    _fullscreenSent = _fullscreen;
  }
  // A later launch books nothing: the bookings the page keeps from the first stay as they are.
  if (_remindersFresh && !_reminders.empty() && _reminders != _remindersSent) {
    changes["reminders"] = _reminders;
    _remindersSent = _reminders;
  }
  _remindersFresh = false;
  return changes.empty() ? std::string() : changes.dump();
}

}  // namespace web
