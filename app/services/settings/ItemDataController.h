#pragma once
// Remembers which items of which mode have been used, in "savegame.data". Loaded at start (a fresh record,
// no item used, when the file is missing or damaged); every UseGunEvent on the broadcast channel marks its
// item and saves the whole record.

#include <cstdint>
#include <map>
#include <optional>

#include "app/modes/common/UseGunEvent.h"
#include "app/services/settings/SaveGameData.h"
#include "engine/messaging/SubscriptionGroup.h"

namespace quelmar {

class ItemDataController {
 public:
  ItemDataController();

  void InitEvents();
  void OnUseGun(const UseGunEvent& event);
  // The item key: id + 31 x type. Keys collide once an index reaches 31 (SoundId(0, 31) == SoundId(1, 0)).
  static std::int32_t SoundId(SoundType type, std::int32_t id);

  // Starts writing the whole record to "savegame.data" without waiting for it.
  void SaveData();

  const std::optional<SaveGameData>& Data() const { return _saveGameData; }

 private:
  std::optional<SaveGameData> _saveGameData;
  std::optional<std::map<std::int32_t, bool>> _gunUse;
  engine::SubscriptionGroup _subscriptions;
};

}  // namespace quelmar
