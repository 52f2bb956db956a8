#pragma once
// The local placement of a scene object relative to its parent.

#include "engine/scene/Math.h"

namespace engine {

struct Transform {
  Vec3 localPosition{};
  Vec3 localEulerAngles{};  // degrees; the app is 2D, so z is the one that turns a sprite
  Vec3 localScale{1, 1, 1};

  void Reset() {
    localPosition = {};
    localEulerAngles = {};
    localScale = {1, 1, 1};
  }
};

}  // namespace engine
