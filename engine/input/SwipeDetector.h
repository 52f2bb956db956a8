#pragma once
// Tells a swipe from a finger's start and end: the main direction of travel, once the finger has moved
// far enough and mostly along one axis.

#include <algorithm>
#include <cmath>

#include "engine/input/Finger.h"

namespace engine {

enum class SwipeDirection { None, Up, Down, Left, Right };

struct SwipeDetector {
  // In screen pixels.
  float minDistance = 35.0f;
  // The share of the travel along the main axis, |main| / (|x| + |y|), needed to count.
  float minAxisRatio = 0.45f;

  SwipeDirection Classify(const Finger& finger) const {
    return Classify(finger.startScreenPosition, finger.screenPosition);
  }

  // Positions with y growing upwards.
  SwipeDirection Classify(Vec2 start, Vec2 end) const {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float ax = std::abs(dx);
    const float ay = std::abs(dy);
    const float total = std::max(ax + ay, 1.0f);
    if (ay >= ax) {
      if (ay < minDistance || ay / total < minAxisRatio) return SwipeDirection::None;
      return dy < 0 ? SwipeDirection::Down : SwipeDirection::Up;
    }
    if (ax < minDistance || ax / total < minAxisRatio) return SwipeDirection::None;
    return dx < 0 ? SwipeDirection::Left : SwipeDirection::Right;
  }
};

}  // namespace engine
