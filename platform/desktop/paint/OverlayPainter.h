#pragma once
// What the simulated native library has on screen, drawn over the app: full-screen ads with their close
// control, banner and native placeholders of their layout heights (at the screen's scale), and the torch pulse as a
// flash at the edge of the screen.

#include <array>

#include "engine/scene/Math.h"
#include "engine/ui/Rect.h"

namespace quelmar {
class SimulatedNativeLibrary;
}

namespace desktop {

class UiRenderer;

class OverlayPainter {
 public:
  static void Paint(UiRenderer& renderer, const quelmar::SimulatedNativeLibrary& native, const engine::Rect& canvas);
  // The close control of a full-screen ad, in canvas units.
  static engine::Rect CloseControl(const engine::Rect& canvas);
  // The torch pulse's glow: rings this wide (canvas units), from the edge inward.
  static constexpr int TORCH_RINGS = 18;
  static constexpr float TORCH_RING_WIDTH = 6.0f;
  static void PaintTorchGlow(UiRenderer& renderer, const engine::Rect& canvas);
  // The canvas rectangles the glow lies in: its four sides, which only touch.
  static std::array<engine::Rect, 4> TorchGlowArea(const engine::Rect& canvas);
};

}  // namespace desktop
