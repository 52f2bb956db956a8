#pragma once
// The phone's browser: an ACTION_VIEW intent for the address, started from the current activity; the
// system hands it to the browser the user chose.

#include "engine/device/IBrowser.h"

namespace android {

class AndroidBrowser final : public engine::IBrowser {
 public:
  // Throws engine::DeviceError when no activity could be started for the address.
  void OpenUrl(const std::string& url) override;
};

}  // namespace android
