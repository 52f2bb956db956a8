#include "platform/desktop/paint/WindowFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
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

// A veil whose colour has not changed for this many frames is let go (a still dim is painted as usual).
constexpr int VEIL_STILL_FRAMES = 30;
// What lies under a veil is kept once its colour has changed in this many frames: a flash that repeats,
// not a dim fading in once (whose copy would only raise the memory peak).
constexpr int VEIL_CHANGES_BEFORE_KEEPING = 20;

// Copies the pixels of `area` from one frame buffer to another of the same size.
void CopyPixels(const render::Bitmap& from, render::Bitmap& to, const render::PixelRect& area) {
  for (int y = area.y; y < area.Bottom(); ++y) {
    std::memcpy(to.Row(y) + static_cast<std::ptrdiff_t>(area.x) * 4,
                from.Row(y) + static_cast<std::ptrdiff_t>(area.x) * 4, static_cast<std::size_t>(area.width) * 4);
  }
}

// The topmost plain colour over the whole canvas with something under it: its index, or npos.
std::size_t FindVeil(const std::vector<engine::UIElement>& elements, const engine::Rect& canvas) {
  for (std::size_t i = elements.size(); i-- > 1;) {
    const engine::UIElement& element = elements[i];
    const engine::Image* image = element.image;
    if (image == nullptr || !element.Visible() || element.rawImage != nullptr || element.clipped) continue;
    if (element.label != nullptr && !element.label->text.empty()) continue;
    if (!image->sprite.empty() || image->spriteAsset || element.rotation != 0.0f) continue;
    if (image->type == engine::ImageType::Filled && image->FillAmount() < 1.0f) continue;
    const engine::Rect& rect = element.canvasRect;
    if (rect.x > canvas.x || rect.y > canvas.y || rect.XMax() < canvas.XMax() || rect.YMax() < canvas.YMax()) continue;
    return i;
  }
  return std::string::npos;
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
  const std::size_t veil = ChangingVeil(elements, canvas);
  if (_drawList.FullDamage()) {
    _underValid = false;
    _resized = false;
    _lastOverlays = overlays;
    _painter.DrawScene(elements, canvas.width, canvas.height);
    OverlayPainter::Paint(_painter, native, canvas);
    _changed.push_back(_frame.Bounds());
    return _changed;
  }
  if (veil != std::string::npos) {
    PaintRegionsOverVeil(elements, veil, native, canvas);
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

std::size_t WindowFrame::ChangingVeil(const std::vector<engine::UIElement>& elements, const engine::Rect& canvas) {
  const std::size_t veil = FindVeil(elements, canvas);
  if (veil == std::string::npos) {
    _veilObject = nullptr;
  } else {
    const engine::UIElement& element = elements[veil];
    // Another veil, or the same one moved in the drawing order: what was kept under it is not what lies
    // under it now.
    if (element.object != _veilObject || element.sortingOrder != _veilOrder || element.treeIndex != _veilIndex) {
      _veilObject = element.object;
      _veilOrder = element.sortingOrder;
      _veilIndex = element.treeIndex;
      _underValid = false;
      _veilStillFrames = 0;
      _veilChanges = 0;
    } else if (element.image->color != _veilColor || element.alpha != _veilAlpha) {
      _veilStillFrames = 0;
      if (_veilChanges < VEIL_CHANGES_BEFORE_KEEPING) ++_veilChanges;
    } else if (_veilStillFrames < VEIL_STILL_FRAMES) {
      ++_veilStillFrames;
    } else {
      _veilChanges = 0;
    }
    _veilColor = element.image->color;
    _veilAlpha = element.alpha;
    if (_veilStillFrames < VEIL_STILL_FRAMES && _veilChanges >= VEIL_CHANGES_BEFORE_KEEPING) return veil;
  }
  if (!_under.Empty()) _under = render::Bitmap();
  _underValid = false;
  return std::string::npos;
}

void WindowFrame::PaintRegionsOverVeil(const std::vector<engine::UIElement>& elements, std::size_t veil,
                                       const quelmar::SimulatedNativeLibrary& native, const engine::Rect& canvas) {
  if (_under.width != _frame.width || _under.height != _frame.height) {
    _under = render::Bitmap(_frame.width, _frame.height);
    _underValid = false;
  }
  const std::span<const engine::UIElement> all(elements);
  // Kept pixels serve where nothing under the veil changed; otherwise what lies under it is painted (all
  // of it the first time) and kept anew.
  const bool paintUnder = !_underValid || _drawList.ChangedUnder(elements[veil]);
  _regions.clear();
  if (_underValid) {
    _regions.insert(_regions.end(), _drawList.Damage().begin(), _drawList.Damage().end());
  } else {
    _regions.push_back(canvas);
  }
  for (const engine::Rect& region : _regions) {
    const render::PixelRect pixels = _painter.ToPixels(region).Intersect(_frame.Bounds());
    if (pixels.Empty()) continue;
    if (paintUnder) {
      _painter.DrawRegion(all.first(veil), region, canvas.width, canvas.height);
      _painter.EndRegion();
      CopyPixels(_frame, _under, pixels);
    } else {
      CopyPixels(_under, _frame, pixels);
    }
    _painter.DrawRegion(all.subspan(veil), region, canvas.width, canvas.height, true);
    OverlayPainter::Paint(_painter, native, canvas);
    _painter.EndRegion();
    _changed.push_back(pixels);
  }
  _underValid = true;
  if (!paintUnder) ++_keptUnderFrames;
  if (!_changed.empty()) _painter.EndRegions(elements);
}

}  // namespace desktop
