#pragma once
// The system's web browser.

#include <string>

namespace engine {

class IBrowser {
 public:
  virtual ~IBrowser() = default;
  // Opens `url` (an http or https address, checked by the caller) in the browser. Throws DeviceError when
  // no browser could be started.
  virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace engine
