#include "engine/device/Device.h"

#include <exception>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/device/RecordingBrowser.h"
#include "engine/device/RecordingClipboard.h"
#include "engine/device/RecordingShareSheet.h"
#include "engine/device/WebAddress.h"
#include "engine/loop/Engine.h"

namespace engine {
namespace {

struct DeviceState {
  std::shared_ptr<IShareSheet> shareSheet;
  std::shared_ptr<IBrowser> browser;
  std::shared_ptr<IClipboard> clipboard;
  std::function<void(const DeviceRecord&)> recorder;
};

DeviceState& State() { return Engine::Current().Subsystem<DeviceState>(); }

IShareSheet& ShareSheet() {
  // A reference to the slot, so the default made here is stored and later calls reach the same
  // object, with the requests it has gathered. Setting a null sheet empties the slot, and the next
  // call builds a fresh default.
  auto& slot = State().shareSheet;
  if (!slot) slot = RecordingShareSheet::Unavailable(Device::NO_SHARE_SHEET_REASON);
  return *slot;
}

IBrowser& Browser() {
  auto& slot = State().browser;
  if (!slot) slot = std::make_shared<RecordingBrowser>();
  return *slot;
}

IClipboard& Clipboard() {
  auto& slot = State().clipboard;
  if (!slot) slot = std::make_shared<RecordingClipboard>();
  return *slot;
}

void Tell(std::string operation, nlohmann::json args, std::string error) {
  // A copy: the recorder may replace itself while it runs.
  auto recorder = State().recorder;
  if (recorder) recorder(DeviceRecord{std::move(operation), std::move(args), std::move(error)});
}

// Runs `request`, tells the recorder how it went and passes any failure on unchanged.
template <typename Request>
void Recorded(const char* operation, nlohmann::json args, Request&& request) {
  try {
    request();
  } catch (const std::exception& failure) {
    Tell(operation, std::move(args), failure.what());
    // A bare throw keeps the exception's own type, so callers can still tell ArgumentError from
    // DeviceError.
    throw;
  }
  // Outside the try, so an exception from the recorder itself is not reported as a failed request.
  Tell(operation, std::move(args), {});
}

}  // namespace

void Device::SetShareSheet(std::shared_ptr<IShareSheet> shareSheet) { State().shareSheet = std::move(shareSheet); }
void Device::SetBrowser(std::shared_ptr<IBrowser> browser) { State().browser = std::move(browser); }
void Device::SetClipboard(std::shared_ptr<IClipboard> clipboard) { State().clipboard = std::move(clipboard); }

void Device::Share(const ShareRequest& request) {
  nlohmann::json args{{"subject", request.subject}, {"text", request.text}, {"chooserTitle", request.chooserTitle}};
  Recorded("Share", std::move(args), [&] { ShareSheet().Share(request); });
}

void Device::OpenUrl(const std::string& url) {
  Recorded("OpenUrl", nlohmann::json{{"url", url}}, [&] {
    // Checked inside the recorded request, so a refused address reaches the recorder with its
    // error too.
    if (!WebAddress::IsValid(url)) {
      throw ArgumentError("Device::OpenUrl: '" + url + "' is not an http or https address", "url");
    }
    Browser().OpenUrl(url);
  });
}

void Device::SetClipboardText(const std::string& text) {
  Recorded("SetClipboardText", nlohmann::json{{"text", text}}, [&] { Clipboard().SetText(text); });
}

std::string Device::GetClipboardText() { return Clipboard().GetText(); }

void Device::SetRecorder(std::function<void(const DeviceRecord&)> recorder) { State().recorder = std::move(recorder); }

}  // namespace engine
