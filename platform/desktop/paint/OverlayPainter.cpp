#include "platform/desktop/paint/OverlayPainter.h"

#include <vector>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/ui/UICanvas.h"
#include "platform/desktop/paint/UiRenderer.h"

namespace desktop {
namespace {

constexpr engine::Color AD_BACK{0.93f, 0.93f, 0.96f, 1.0f};
constexpr engine::Color AD_FRAME{0.25f, 0.55f, 0.95f, 1.0f};
constexpr engine::Color AD_TEXT{0.15f, 0.15f, 0.2f, 1.0f};

void Placeholder(UiRenderer& renderer, const engine::Rect& rect, std::string_view caption) {
  renderer.FillCanvasRect(rect, AD_FRAME);
  renderer.FillCanvasRect({rect.x + 6, rect.y + 6, rect.width - 12, rect.height - 12}, AD_BACK);
  renderer.DrawText(caption, rect, "", 42, AD_TEXT, 1.0f);
}

// One ring of the given thickness, `inset` in from the canvas's edge, as four rectangles; its sides do not
// overlap, so the corners are no brighter than the rest.
void Ring(std::vector<engine::Rect>& rects, const engine::Rect& canvas, float inset, float thickness) {
  const float left = canvas.x + inset;
  const float bottom = canvas.y + inset;
  const float width = canvas.width - 2 * inset;
  const float height = canvas.height - 2 * inset;
  rects.push_back({left, bottom, width, thickness});
  rects.push_back({left, bottom + height - thickness, width, thickness});
  rects.push_back({left, bottom + thickness, thickness, height - 2 * thickness});
  rects.push_back({left + width - thickness, bottom + thickness, thickness, height - 2 * thickness});
}

}  // namespace

void OverlayPainter::PaintTorchGlow(UiRenderer& renderer, const engine::Rect& canvas) {
  // The torch: a white glow around the screen's edge, brightest at the edge and fading inward.
  // All rings in one call: the sides' rows are alike, so the painter works each column out once.
  thread_local std::vector<engine::Rect> rects;
  thread_local std::vector<engine::Color> colors;
  rects.clear();
  colors.clear();
  for (int ring = 0; ring < TORCH_RINGS; ++ring) {
    float fade = 1.0f - static_cast<float>(ring) / TORCH_RINGS;
    Ring(rects, canvas, ring * TORCH_RING_WIDTH, TORCH_RING_WIDTH);
    colors.insert(colors.end(), 4, engine::Color{1.0f, 1.0f, 0.97f, 0.95f * fade * fade});
  }
  renderer.FillCanvasRects(rects, colors);
}

std::array<engine::Rect, 4> OverlayPainter::TorchGlowArea(const engine::Rect& canvas) {
  const float band = TORCH_RINGS * TORCH_RING_WIDTH;
  return {engine::Rect{canvas.x, canvas.y, canvas.width, band},
          engine::Rect{canvas.x, canvas.YMax() - band, canvas.width, band},
          engine::Rect{canvas.x, canvas.y + band, band, canvas.height - 2 * band},
          engine::Rect{canvas.XMax() - band, canvas.y + band, band, canvas.height - 2 * band}};
}

engine::Rect OverlayPainter::CloseControl(const engine::Rect& canvas) {
  return {canvas.XMax() - 170, canvas.YMax() - 230, 130, 130};
}

void OverlayPainter::Paint(UiRenderer& renderer, const quelmar::SimulatedNativeLibrary& native,
                           const engine::Rect& canvas) {
  const auto& screen = native.Screen();
  // Ad layouts are sized in screen pixels (at the screen's scale); a pixel is UnitsPerPixel canvas units.
  const float unitsPerPixel = engine::UICanvas::UnitsPerPixel();
  float bottom = canvas.y;
  native.ForEachBottomAd([&](float heightPx, const char* caption) {
    const float height = heightPx * unitsPerPixel;
    Placeholder(renderer, {canvas.x, bottom, canvas.width, height}, caption);
    bottom += height;
  });

  if (screen.fullScreen != quelmar::SimulatedFullScreenAd::None) {
    const char* caption = screen.fullScreen == quelmar::SimulatedFullScreenAd::Interstitial ? "Interstitial ad"
                          : screen.fullScreen == quelmar::SimulatedFullScreenAd::AppOpen    ? "App-open ad"
                                                                                            : "Full-screen native ad";
    renderer.FillCanvasRect(canvas, {0.08f, 0.08f, 0.12f, 1.0f});
    // The 700-unit margins of the 2340-tall canvas, in proportion on other shapes.
    const float margin = canvas.height * 0.3f;
    Placeholder(renderer, {canvas.x + 90, canvas.y + margin, canvas.width - 180, canvas.height - 2 * margin}, caption);
    engine::Rect close = CloseControl(canvas);
    renderer.FillCanvasRect(close, {0.95f, 0.95f, 0.95f, 1.0f});
    renderer.DrawText("X", close, "", 80, {0.1f, 0.1f, 0.1f, 1.0f}, 1.0f);
  }

  if (native.IsTorchLit()) PaintTorchGlow(renderer, canvas);
}

}  // namespace desktop
