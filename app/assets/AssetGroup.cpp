#include "app/assets/AssetGroup.h"

#include <array>
#include <string>
#include <string_view>

namespace quelmar {
namespace {

constexpr std::array<std::string_view, 22> GROUP_NAMES{
    "None",        "Global",    "MainMenu",      "Gameplay", "Character",
    "Environment", "UI_Common", "UI_Specific",   "SFX",      "Music",
    "VFX",         "Prefabs",   "RopeMaterials", "Configs",  "GlobalAssetsForGameplay",
    "GameplaySFX", "BombVideo", "UISelectMode",  "GunView",  "TaserView",
    "HairClipper", "Font",
};

}  // namespace

std::string AssetGroupName(AssetGroup group) {
  const auto index = static_cast<std::int32_t>(group);
  if (index >= 0 && index < static_cast<std::int32_t>(GROUP_NAMES.size())) return std::string(GROUP_NAMES[index]);
  // Out-of-range values are written as their number, as an enumeration writes a value it has no name for.
  return std::to_string(index);
}

}  // namespace quelmar
