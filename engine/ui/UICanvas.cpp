/*
 * Converts between screen pixels and a canvas of fixed width. Each call reads the screen size
 * anew, so a resize counts from the next call. Both axes share the width's scale, which keeps
 * shapes undistorted.
 */
#include "engine/ui/UICanvas.h"

#include <algorithm>

#include "engine/loop/Engine.h"

namespace engine {
namespace {

struct ScreenSize {
  float width;
  float height;
};

ScreenSize CurrentScreen() {
  const Engine* current = Engine::TryCurrent();
  // Also keeps a zero width out of the divisions below.
  if (current == nullptr || current->ScreenWidth() <= 0 || current->ScreenHeight() <= 0) {
    return {UICanvas::REFERENCE_WIDTH, UICanvas::REFERENCE_HEIGHT};
  }
  return {static_cast<float>(current->ScreenWidth()), static_cast<float>(current->ScreenHeight())};
}

}  // namespace

float UICanvas::UnitsPerPixel() { return REFERENCE_WIDTH / CurrentScreen().width; }

float UICanvas::ReferenceScale() {
  const ScreenSize screen = CurrentScreen();
  return std::min(screen.width / REFERENCE_WIDTH, screen.height / REFERENCE_HEIGHT);
}

Rect UICanvas::CanvasRect() {
  const ScreenSize screen = CurrentScreen();
  // A 1440 x 2560 screen gives a height of 1920.
  return {0, 0, REFERENCE_WIDTH, screen.height * REFERENCE_WIDTH / screen.width};
}

Vec2 UICanvas::ScreenToCanvas(Vec2 screenPixels) {
  const ScreenSize screen = CurrentScreen();
  const float scale = REFERENCE_WIDTH / screen.width;
  // Flipped while still in pixels, then scaled: the top row maps to the canvas's full height.
  return {screenPixels.x * scale, (screen.height - screenPixels.y) * scale};
}

Vec2 UICanvas::CanvasToScreen(Vec2 canvasPoint) {
  const ScreenSize screen = CurrentScreen();
  const float scale = screen.width / REFERENCE_WIDTH;
  return {canvasPoint.x * scale, screen.height - canvasPoint.y * scale};
}

}  // namespace engine
