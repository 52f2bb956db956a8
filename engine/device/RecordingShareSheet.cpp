/*
 * Collects share requests in memory, or refuses them while a reason is set.
 */
#include "engine/device/RecordingShareSheet.h"

#include "engine/device/DeviceError.h"

namespace engine {

std::shared_ptr<RecordingShareSheet> RecordingShareSheet::Unavailable(std::string reason) {
  auto sheet = std::make_shared<RecordingShareSheet>();
  sheet->SetUnavailableReason(std::move(reason));
  return sheet;
}

void RecordingShareSheet::Share(const ShareRequest& request) {
  if (_unavailableReason) {
    // Counted before the throw; a refused request does not enter the list.
    ++_refused;
    throw DeviceError(*_unavailableReason);
  }
  _requests.push_back(request);
}

}  // namespace engine
