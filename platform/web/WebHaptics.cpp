/*
 * Hands the device requests gathered so far to the page as one JSON text, then forgets them.
 */
#include "platform/web/WebHaptics.h"

#include <nlohmann/json.hpp>

namespace web {

std::string WebHaptics::Take() {
  nlohmann::json vibrate = nlohmann::json::array();
  for (const Request& request : _requests) {
    if (request.amplitude < 0.0f) {
      vibrate.push_back({{"ms", request.durationMs}});
    } else {
      vibrate.push_back(
          {{"amplitude", request.amplitude}, {"frequency", request.frequency}, {"durationMs", request.durationMs}});
    }
  }
  nlohmann::json torch = _torchSeconds;
  // Worked out before the clear below; after it the queue would look empty and every Stop would be
  // sent.
  const bool stop = _stop && _requests.empty();
  _requests.clear();
  _torchSeconds.clear();
  _stop = false;
  return nlohmann::json{{"vibrate", vibrate}, {"torch", torch}, {"stop", stop}}.dump();
}

}  // namespace web
