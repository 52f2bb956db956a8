#pragma once
// The system's share sheet: the user picks where a text goes (a messenger, mail...).

#include <string>

namespace engine {

struct ShareRequest {
  // The subject line, for targets that have one (mail).
  std::string subject;
  std::string text;
  // The title of the sheet in which the user picks the target.
  std::string chooserTitle;
};

class IShareSheet {
 public:
  virtual ~IShareSheet() = default;
  // Opens the sheet for `request`. Throws DeviceError when the device has no sheet or it cannot be opened.
  virtual void Share(const ShareRequest& request) = 0;
};

}  // namespace engine
