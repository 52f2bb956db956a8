#pragma once
// The system's clipboard, for text.

#include <string>

namespace engine {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Replaces the clipboard's content. Throws DeviceError when the clipboard cannot be written.
  virtual void SetText(const std::string& text) = 0;
  // The text on the clipboard; empty when there is none.
  virtual std::string GetText() = 0;
};

}  // namespace engine
