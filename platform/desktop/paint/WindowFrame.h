#pragma once
// The window's picture, kept in a frame buffer of the window's own pixels: each frame repaints only what
// changed (the draw list's damage; everything after a new tree, new ads, a resize or pictures that
// finished decoding) and says which pixels those were, so the window uploads just them. Motion smaller
// than half a screen pixel waits until it adds up or stops (see Fit). Knows nothing of the window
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
class SceneObject;
}  // namespace engine
namespace quelmar {
class SimulatedNativeLibrary;
}

namespace desktop {

class WindowFrame {
 public:
  // `backgroundDecoding`: pictures are decoded on a worker, and drawn when they arrive.
  explicit WindowFrame(bool backgroundDecoding);

  // Sizes the frame buffer to the canvas scaled to fit `outputWidth` x `outputHeight` and sets the draw
  // list's motion tolerance to half a pixel of the screen the user sees, `pixelRatio` output pixels (a
  // phone's browser at ratio 3 shows three output pixels where a window shows one); true when the size
  // changed (the next paint is whole).
  bool Fit(int outputWidth, int outputHeight, const engine::Rect& canvas, float pixelRatio = 1.0f);
  // Brings the frame up to date; returns the pixel rectangles it repainted (none: it is unchanged).
  // `whole` repaints everything (the window was uncovered).
  const std::vector<render::PixelRect>& Paint(engine::SceneManager& scenes,
                                              const quelmar::SimulatedNativeLibrary& native, const engine::Rect& canvas,
                                              bool whole = false);

  const render::Bitmap& Frame() const { return _frame; }
  const std::shared_ptr<render::ImageCache>& Images() const { return _images; }
  // Frames painted over a kept copy of what lies under a changing veil (see Paint), not repainted under it.
  std::uint64_t FramesOverKeptUnder() const { return _keptUnderFrames; }

 private:
  // A plain colour over the whole canvas (the stun gun's flash) whose colour keeps changing hides nothing
  // but changes every pixel: while it changes, the pixels of what lies under it are kept in `_under`, and
  // a frame in which nothing under it changed takes them from there and paints the veil and what lies
  // over it.
  void PaintRegionsOverVeil(const std::vector<engine::UIElement>& elements, std::size_t veil,
                            const quelmar::SimulatedNativeLibrary& native, const engine::Rect& canvas);
  // The index of the veil in `elements` while it changes (npos: none); lets go of `_under` otherwise.
  std::size_t ChangingVeil(const std::vector<engine::UIElement>& elements, const engine::Rect& canvas);

  render::Bitmap _frame;
  std::shared_ptr<render::ImageCache> _images;
  UiRenderer _painter;
  engine::UIDrawList _drawList;
  std::vector<render::PixelRect> _changed;
  std::uint64_t _lastOverlays = ~std::uint64_t{0};
  bool _lastTorch = false;
  bool _resized = true;
  render::Bitmap _under;
  bool _underValid = false;
  const engine::SceneObject* _veilObject = nullptr;
  int _veilOrder = 0;
  int _veilIndex = 0;
  engine::Color _veilColor{};
  float _veilAlpha = 0.0f;
  int _veilStillFrames = 0;
  int _veilChanges = 0;
  std::uint64_t _keptUnderFrames = 0;
  std::vector<engine::Rect> _regions;
};

}  // namespace desktop
