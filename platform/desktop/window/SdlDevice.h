#pragma once
// The desktop's browser and clipboard, through SDL: the system's default handler (xdg-open) opens addresses, and
// the clipboard is the desktop's own. There is no share sheet on the desktop (the app falls back to the
// clipboard).

namespace desktop {

class SdlDevice {
 public:
  // Installs the SDL browser and clipboard in engine::Device; needs SDL's video subsystem.
  static void Install();
  static void Uninstall();
};

}  // namespace desktop
