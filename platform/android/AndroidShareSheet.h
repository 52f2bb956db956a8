#pragma once
// The phone's share sheet: an ACTION_SEND intent of plain text (subject and text as extras), wrapped in the
// system's chooser with the request's title, started from the current activity.

#include "engine/device/IShareSheet.h"

namespace android {

class AndroidShareSheet final : public engine::IShareSheet {
 public:
  // Throws engine::DeviceError when the chooser cannot be started.
  void Share(const engine::ShareRequest& request) override;
};

}  // namespace android
