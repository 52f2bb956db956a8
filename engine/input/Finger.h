#pragma once
// A finger on the screen as the app's touch handlers see it: where it touched down and where it is now,
// in screen pixels with the origin at the bottom-left and y growing upwards, and in canvas units.

#include "engine/scene/Math.h"

namespace engine {

struct Finger {
  int fingerId = 0;
  Vec2 startScreenPosition{};
  Vec2 screenPosition{};
  Vec2 startCanvasPosition{};
  Vec2 canvasPosition{};
  // Real seconds since start when the finger touched down.
  double startRealtimeSeconds = 0.0;
};

}  // namespace engine
