#pragma once
// What the page's phone layer needs to know about the app beyond one frame's requests: whether a game
// view is up (the screen is kept awake and the camera made ready for the torch), whether the gun view is
// in its full-screen layout (the page goes full screen with it), and the reminders the app booked (the
// page keeps them for its service worker). The page asks once a frame; only changes are reported.

#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/device/RecordingNotificationScheduler.h"
#include "engine/scene/SceneManager.h"

namespace web {

class WebPhoneState {
 public:
  // The app's bookings go to this scheduler from here on (installed as the device's scheduler).
  WebPhoneState();
  ~WebPhoneState();
  WebPhoneState(const WebPhoneState&) = delete;
  WebPhoneState& operator=(const WebPhoneState&) = delete;

  // Looks at the scenes after a frame.
  void Update(const engine::SceneManager& scenes);
  // {"gameView": bool, "fullscreen": bool, "reminders": [{"id", "channel", "fireTime", "title", "text"}]},
  // each key only when it changed since the last call; "" when nothing did. "fireTime" is the local date
  // and time "YYYY-MM-DDTHH:MM:SS" (the page turns it into a time through the browser's calendar).
  std::string Take();

  bool GameViewUp() const { return _gameView; }
  bool Fullscreen() const { return _fullscreen; }

 private:
  std::shared_ptr<engine::RecordingNotificationScheduler> _scheduler;
  bool _gameView = false;
  bool _fullscreen = false;
  bool _gameViewSent = false;
  bool _fullscreenSent = false;
  std::size_t _bookingCount = 0;
  int _lastBookingId = 0;
  int _cancelled = 0;
  nlohmann::json _reminders = nlohmann::json::array();
  nlohmann::json _remindersSent = nlohmann::json::array();
  bool _remindersFresh = false;  // rebuilt since the last Take
};

}  // namespace web
