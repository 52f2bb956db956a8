/*
 * Swaps an image's sprite for the one at a given index, keeping the image's aspect setting.
 */
#include "app/modes/gun/BgWeaponItem.h"

#include "engine/core/Log.h"

namespace quelmar {

void BgWeaponItem::SetBg(int value) {
  auto target = image.lock();
  if (!target) return;
  // Negative values are tested before the cast to an unsigned type, which would turn -1 into a
  // huge number.
  if (value < 0 || static_cast<std::size_t>(value) >= sprites.size()) {
    engine::Log::Warning("[BgWeaponItem] No sprite " + std::to_string(value) + " in a list of " +
                         std::to_string(sprites.size()));
    return;
  }
  target->SetSprite(sprites[static_cast<std::size_t>(value)], target->preserveAspect);
}

}  // namespace quelmar
