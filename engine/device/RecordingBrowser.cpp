/*
 * Keeps each address in memory, or throws the set reason before storing it.
 */
#include "engine/device/RecordingBrowser.h"

#include "engine/device/DeviceError.h"

namespace engine {

void RecordingBrowser::OpenUrl(const std::string& url) {
  if (_failureReason) throw DeviceError(*_failureReason);
  _opened.push_back(url);
}

}  // namespace engine
