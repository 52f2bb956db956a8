#pragma once
// One raw touch or mouse event as a platform reports it: window pixels, origin top-left, y down.

#include "engine/scene/Math.h"

namespace engine {

enum class PointerEventType { Down, Move, Up, BackKey };

struct PointerEvent {
  PointerEventType type = PointerEventType::Down;
  int fingerId = 0;
  Vec2 windowPosition{};
};

}  // namespace engine
