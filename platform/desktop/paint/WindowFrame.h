#pragma once
// The window's picture, kept in a frame buffer of the window's own pixels: each frame repaints only what
// changed (the draw list's damage; everything after a new tree, new ads, a resize or pictures that
// finished decoding) and says which pixels those were, so the window uploads just them. Motion smaller
// than half a window pixel waits until it adds up or stops (see Fit). Knows nothing of the window
// system: the window shows the frame, tests read it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/UIDrawList.h"
#include "platform/desktop/paint/UiRenderer.h"
#include "platform/render/Bitmap.h"
#include "platform/render/ImageCache.h"

namespace engine {
class SceneManager;
}
namespace quelmar {
class SimulatedNativeLibrary;
}

namespace desktop {

class WindowFrame {
 public:
  // `backgroundDecoding`: pictures are decoded on a worker, and drawn when they arrive.
  explicit WindowFrame(bool backgroundDecoding);

  // Sizes the frame buffer to the canvas scaled to fit `outputWidth` x `outputHeight` and sets the draw
  // list's motion tolerance to half such a pixel; true when the size changed (the next paint is whole).
  bool Fit(int outputWidth, int outputHeight, const engine::Rect& canvas);
  // Brings the frame up to date; returns the pixel rectangles it repainted (none: it is unchanged).
  // `whole` repaints everything (the window was uncovered).
  const std::vector<render::PixelRect>& Paint(engine::SceneManager& scenes,
                                              const quelmar::SimulatedNativeLibrary& native, const engine::Rect& canvas,
                                              bool whole = false);

  const render::Bitmap& Frame() const { return _frame; }
  const std::shared_ptr<render::ImageCache>& Images() const { return _images; }

 private:
  render::Bitmap _frame;
  std::shared_ptr<render::ImageCache> _images;
  UiRenderer _painter;
  engine::UIDrawList _drawList;
  std::vector<render::PixelRect> _changed;
  std::uint64_t _lastOverlays = ~std::uint64_t{0};
  bool _lastTorch = false;
  bool _resized = true;
};

}  // namespace desktop
