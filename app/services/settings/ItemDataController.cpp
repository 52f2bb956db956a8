/*
 * Keeps a working copy of the used-item map beside the loaded record; each event marks its key in
 * the copy, writes the copy back into the record and starts a save. The record is loaded before
 * subscribing, so a handler finds it filled.
 */
#include "app/services/settings/ItemDataController.h"

#include "app/core/GameConstants.h"
#include "app/services/settings/RecordFile.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/storage/AppStorage.h"

namespace quelmar {

ItemDataController::ItemDataController()
    : _saveGameData(LoadRecordOrFresh<SaveGameData>(GameConstants::SAVE_GAME_FILE_PATH, "ItemDataController")) {
  _gunUse = _saveGameData->gunUsed;
  InitEvents();
}

void ItemDataController::InitEvents() {
  // The handler captures `this`, so the controller must stay at its address while subscribed.
  _subscriptions.Add(
      engine::BroadcastChannel::Subscribe<UseGunEvent>([this](const UseGunEvent& event) { OnUseGun(event); }));
}

// Type value 2 with id 5 gives 5 + 62 = 67.
std::int32_t ItemDataController::SoundId(SoundType type, std::int32_t id) {
  // Wraps rather than overflows for an absurd index: the key is only a name for the item.
  auto key = static_cast<std::int64_t>(id) + 31 * static_cast<std::int64_t>(type);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(key));
}

void ItemDataController::OnUseGun(const UseGunEvent& event) {
  if (!_gunUse || !_saveGameData) return;
  (*_gunUse)[SoundId(event.type, event.id)] = true;
  _saveGameData->gunUsed = *_gunUse;
  SaveData();
}

void ItemDataController::SaveData() {
  if (!_saveGameData) return;
  engine::AppStorage::SaveAsync(GameConstants::SAVE_GAME_FILE_PATH, *_saveGameData);
}

}  // namespace quelmar
