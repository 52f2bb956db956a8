/*
 * Keeps the current text and a write history; a failing write changes neither.
 */
#include "engine/device/RecordingClipboard.h"

#include "engine/device/DeviceError.h"

namespace engine {

void RecordingClipboard::SetText(const std::string& text) {
  if (_failureReason) throw DeviceError(*_failureReason);
  _text = text;
  _writes.push_back(text);
}

}  // namespace engine
