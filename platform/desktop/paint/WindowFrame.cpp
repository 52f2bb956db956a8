#include "platform/desktop/paint/WindowFrame.h"

#include <algorithm>
#include <cmath>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "platform/desktop/paint/AssetResolvers.h"
#include "platform/desktop/paint/OverlayPainter.h"

namespace desktop {
namespace {

// The ads the simulated native library draws over the app; a change repaints everything.
std::uint64_t OverlayState(const quelmar::SimulatedNativeLibrary& native) {
  const auto& ads = native.Screen();
  return (static_cast<std::uint64_t>(ads.fullScreen) << 1) ^ (ads.banner ? 1u << 8 : 0) ^ (ads.rect ? 1u << 9 : 0) ^
         (ads.nativeVerySmall ? 1u << 10 : 0) ^ (ads.nativeMedium ? 1u << 11 : 0) ^
         (ads.nativeCollapsible ? 1u << 12 : 0);
}

}  // namespace

WindowFrame::WindowFrame(bool backgroundDecoding)
    : _frame(1, 1),
      _images(std::make_shared<render::ImageCache>(UiRenderer::WINDOW_IMAGE_BUDGET, backgroundDecoding)),
      _painter(_frame, AssetResolvers::Sprites(), AssetResolvers::Fonts(), _images) {}

bool WindowFrame::Fit(int outputWidth, int outputHeight, const engine::Rect& canvas, float pixelRatio) {
  const float fit =
      std::min(static_cast<float>(outputWidth) / canvas.width, static_cast<float>(outputHeight) / canvas.height);
  const int width = std::max(1, static_cast<int>(std::lround(canvas.width * fit)));
  const int height = std::max(1, static_cast<int>(std::lround(canvas.height * fit)));
  // A slow pulse moves its edges a fraction of a pixel a frame, yet each step would repaint the whole
  // element: it is repainted once the motion adds up to half a pixel (a filtered edge shifting by half a
  // pixel a few times a second reads as smooth motion), and exactly where it ends once it stops.
  // On a dense screen the half pixel is the screen's, not the frame's: the same step as the user sees it.
  const float ratio = pixelRatio >= 1.0f && std::isfinite(pixelRatio) ? pixelRatio : 1.0f;
  if (fit > 0.0f && std::isfinite(fit)) _drawList.SetMotionTolerance(ratio / (2.0f * fit));
  if (_frame.width == width && _frame.height == height) return false;
  _frame = render::Bitmap(width, height);
  _painter.SetTarget(_frame);
  _resized = true;
  return true;
}

const std::vector<render::PixelRect>& WindowFrame::Paint(engine::SceneManager& scenes,
                                                         const quelmar::SimulatedNativeLibrary& native,
                                                         const engine::Rect& canvas, bool whole) {
  _changed.clear();
  // Each call is a frame of the app, painted or not: pictures kept because they come round are let go
  // two seconds after their view has gone, however little the still screen after it paints.
  _images->FramePassed();
  const std::uint64_t overlays = OverlayState(native);
  // Pictures decoded in the background since the last frame are drawn by a whole repaint.
  const bool arrived = _images->TakeArrivals();
  // A whole repaint draws every element as it is now, so the draw list must not count any as left behind.
  if (whole || _resized || arrived || overlays != _lastOverlays) _drawList.InvalidateAll();
  // The torch's glow lies along the screen's edge: lit or put out, it repaints just that band.
  const bool torch = native.IsTorchLit();
  if (torch != _lastTorch) {
    _lastTorch = torch;
    for (const engine::Rect& side : OverlayPainter::TorchGlowArea(canvas)) _drawList.Invalidate(side);
  }
  const auto& elements = _drawList.Update(scenes);
  if (_drawList.FullDamage()) {
    _resized = false;
    _lastOverlays = overlays;
    _painter.DrawScene(elements, canvas.width, canvas.height);
    OverlayPainter::Paint(_painter, native, canvas);
    _changed.push_back(_frame.Bounds());
    return _changed;
  }
  for (const engine::Rect& region : _drawList.Damage()) {
    _painter.DrawRegion(elements, region, canvas.width, canvas.height);
    OverlayPainter::Paint(_painter, native, canvas);
    _painter.EndRegion();
    const render::PixelRect pixels = _painter.ToPixels(region).Intersect(_frame.Bounds());
    if (!pixels.Empty()) _changed.push_back(pixels);
  }
  if (!_changed.empty()) _painter.EndRegions(elements);
  return _changed;
}

}  // namespace desktop
