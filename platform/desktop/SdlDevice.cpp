/*
 * Puts SDL-backed browser and clipboard objects into the engine's device layer, and turns SDL
 * failures into DeviceError with SDL's own message.
 */
#include "platform/desktop/SdlDevice.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/device/Device.h"
#include "engine/device/DeviceError.h"

namespace desktop {
namespace {

class SdlBrowser final : public engine::IBrowser {
 public:
  void OpenUrl(const std::string& url) override {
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
    // SDL may return null, which becomes an empty text. The copy is made before the free because
    // the buffer belongs to the caller.
    std::string copy = text != nullptr ? text : "";
    SDL_free(text);
    return copy;
  }
};

}  // namespace

void SdlDevice::Install() {
  engine::Device::SetBrowser(std::make_shared<SdlBrowser>());
  engine::Device::SetClipboard(std::make_shared<SdlClipboard>());
}

// Clears both slots, dropping the references that Install() handed over.
void SdlDevice::Uninstall() {
  engine::Device::SetBrowser(nullptr);
  engine::Device::SetClipboard(nullptr);
}

}  // namespace desktop
