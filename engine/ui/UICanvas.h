#pragma once
// The reference canvas every UI rectangle is laid out in: 1080 units wide, as tall as the screen's shape
// makes it (2340 on a 1080 x 2340 screen). Converts between screen pixels (origin top-left, y down, as
// windows and touch screens report them) and canvas units (origin bottom-left, y up).

#include "engine/scene/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class UICanvas {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 2340.0f;

  // The canvas of the current engine's screen; the reference size when there is no engine.
  static Rect CanvasRect();
  // Canvas units per screen pixel.
  static float UnitsPerPixel();
  // Screen pixels per pixel of the 1080 x 2340 reference screen: the scale at which the reference screen
  // fits this one. Things sized in reference pixels outside the canvas (the native library's ads) take
  // this scale, so they cover the same share of any screen at most.
  static float ReferenceScale();
  static Vec2 ScreenToCanvas(Vec2 screenPixels);
  static Vec2 CanvasToScreen(Vec2 canvasPoint);
};

}  // namespace engine
