#pragma once
// The named groups under which loaded assets are filed, so a screen can release all of its assets at
// once. `None` is never filed: what is loaded with it belongs to no group and stays loaded.

#include <cstdint>
#include <string>

namespace quelmar {

enum class AssetGroup : std::int32_t {
  None = 0,
  Global = 1,
  MainMenu = 2,
  Gameplay = 3,
  Character = 4,
  Environment = 5,
  UI_Common = 6,
  UI_Specific = 7,
  SFX = 8,
  Music = 9,
  VFX = 10,
  Prefabs = 11,
  RopeMaterials = 12,
  Configs = 13,
  GlobalAssetsForGameplay = 14,
  GameplaySFX = 15,
  BombVideo = 16,
  UISelectMode = 17,
  GunView = 18,
  TaserView = 19,
  HairClipper = 20,
  Font = 21,
};

// The enumerator's name ("TaserView"), as log lines write a group; the number for a value outside the list.
std::string AssetGroupName(AssetGroup group);

}  // namespace quelmar
