#pragma once
// The app's door to the device's share sheet, browser and clipboard, kept by the current engine. The
// platform installs its own implementations at start-up; until it does (headless runs, tests) the
// recording ones of this folder stand in, with a share sheet that is unavailable, as on a device that has none.
//
// Every request made through here is told to the recorder (the headless trace), with its outcome, before
// a failure is passed on to the caller. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/device/IBrowser.h"
#include "engine/device/IClipboard.h"
#include "engine/device/IShareSheet.h"

namespace engine {

// One request to the device: "Share" (subject, text, chooserTitle), "OpenUrl" (url) or
// "SetClipboardText" (text); `error` is empty when it succeeded.
struct DeviceRecord {
  std::string operation;
  nlohmann::json args;
  std::string error;
};

class Device {
 public:
  // What the default share sheet answers.
  static constexpr const char* NO_SHARE_SHEET_REASON = "this device has no system share sheet";

  Device() = delete;

  // Null puts the default back.
  static void SetShareSheet(std::shared_ptr<IShareSheet> shareSheet);
  static void SetBrowser(std::shared_ptr<IBrowser> browser);
  static void SetClipboard(std::shared_ptr<IClipboard> clipboard);

  // Throws DeviceError when the sheet cannot be opened.
  static void Share(const ShareRequest& request);
  // Throws ArgumentError ("url") for anything but an http or https address (WebAddress), which is then
  // not handed on; DeviceError when the browser fails.
  static void OpenUrl(const std::string& url);
  // Throws DeviceError when the clipboard cannot be written.
  static void SetClipboardText(const std::string& text);
  static std::string GetClipboardText();

  // Receives every request; an empty function stops recording.
  static void SetRecorder(std::function<void(const DeviceRecord&)> recorder);
};

}  // namespace engine
