#pragma once
// The headless browser: keeps the addresses it is asked to open and opens nothing. It can be told to
// fail, as a device whose browser will not start.

#include <optional>
#include <string>
#include <vector>

#include "engine/device/IBrowser.h"

namespace engine {

class RecordingBrowser final : public IBrowser {
 public:
  void OpenUrl(const std::string& url) override;

  // Nothing: addresses are taken; a reason: every request fails with DeviceError(reason).
  void SetFailureReason(std::optional<std::string> reason) { _failureReason = std::move(reason); }

  // The addresses opened, oldest first.
  const std::vector<std::string>& OpenedUrls() const { return _opened; }

 private:
  std::optional<std::string> _failureReason;
  std::vector<std::string> _opened;
};

}  // namespace engine
