#pragma once
// The headless share sheet: keeps every request it is given instead of showing a sheet. Made
// unavailable, it refuses every request as a device without a system share sheet does.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/IShareSheet.h"

namespace engine {

class RecordingShareSheet final : public IShareSheet {
 public:
  RecordingShareSheet() = default;
  // A sheet that refuses every request with DeviceError(`reason`).
  static std::shared_ptr<RecordingShareSheet> Unavailable(std::string reason);

  void Share(const ShareRequest& request) override;

  // Nothing: requests are taken; a reason: they are refused with it.
  void SetUnavailableReason(std::optional<std::string> reason) { _unavailableReason = std::move(reason); }
  bool IsAvailable() const { return !_unavailableReason.has_value(); }

  // The requests that opened the sheet, oldest first.
  const std::vector<ShareRequest>& Requests() const { return _requests; }
  int RefusedCount() const { return _refused; }

 private:
  std::optional<std::string> _unavailableReason;
  std::vector<ShareRequest> _requests;
  int _refused = 0;
};

}  // namespace engine
