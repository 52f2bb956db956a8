/*
 * Gives the engine a browser and a clipboard that work through SDL, handed over as shared objects
 * by Install and replaced with null by Uninstall. SDL failures in opening an address or writing
 * text become a DeviceError carrying SDL's reason. On Linux the PATH is searched for xdg-open
 * before SDL is asked.
 */
#include "platform/desktop/window/SdlDevice.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include <memory>
#include <string>

#include "engine/device/Device.h"
#include "engine/device/DeviceError.h"

namespace desktop {
namespace {

#if defined(__linux__)
// SDL hands the address to xdg-open in a child process and reports success whatever becomes of it: without
// the program nothing would open and nothing would say so.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  std::size_t start = 0;
  // The bound is <= so that an empty last entry is still tried: with "/bin:" the second pass
  // starts at 5, the string's length. An empty entry means the current folder, and an unset PATH
  // is searched as one such entry.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}
#endif

class SdlBrowser final : public engine::IBrowser {
 public:
  void OpenUrl(const std::string& url) override {
#if defined(__linux__)
    if (!OnPath("xdg-open")) throw engine::DeviceError("cannot open a browser: xdg-open is not installed");
#endif
    if (SDL_OpenURL(url.c_str()) != 0)
      throw engine::DeviceError(std::string("cannot open a browser: ") + SDL_GetError());
  }
};

class SdlClipboard final : public engine::IClipboard {
 public:
  void SetText(const std::string& text) override {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
      throw engine::DeviceError(std::string("cannot write the clipboard: ") + SDL_GetError());
    }
  }
  std::string GetText() override {
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    // SDL allocated the text, so it is copied first and then released with SDL's own free, which
    // accepts null.
    SDL_free(text);
    return copy;
  }
};

}  // namespace

void SdlDevice::Install() {
  engine::Device::SetBrowser(std::make_shared<SdlBrowser>());
  engine::Device::SetClipboard(std::make_shared<SdlClipboard>());
}

void SdlDevice::Uninstall() {
  engine::Device::SetBrowser(nullptr);
  engine::Device::SetClipboard(nullptr);
}

}  // namespace desktop
