#pragma once
// The tags under which created scene objects are recorded, so everything created for one purpose can be
// released together. The game views use GameplayScene.

#include <cstdint>

namespace quelmar {

enum class AssetTag : std::int32_t {
  GlobalAsset = 0,
  GarageScene = 1,
  CallingScreen = 2,
  MessageScreen = 3,
  CallEndingScreen = 4,
  GameplayScene = 5,
  GameUi = 6,
};

}  // namespace quelmar
