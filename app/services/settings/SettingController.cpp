/*
 * Loads the switches, then subscribes one handler to each of the four toggle messages. A handler
 * copies the event's IsOn into its own switch and starts saving the whole record, so the other
 * three are written again with their current values.
 */
#include "app/services/settings/SettingController.h"

#include <string>

#include "app/core/GameConstants.h"
#include "app/services/settings/RecordFile.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/storage/AppStorage.h"

namespace quelmar {

SettingController::SettingController()
    : _localData(LoadRecordOrFresh<SettingData>(GameConstants::SETTING_FILE_PATH, "SettingController")) {
  using engine::BroadcastChannel;
  // The record is already loaded by the initializer list when the subscriptions begin. The
  // handlers capture `this`, so the controller must not move while they are subscribed.
  _disposable.Add(BroadcastChannel::Subscribe<ToggleSoundEvent>([this](const auto& event) { OnToggleSound(event); }));
  _disposable.Add(BroadcastChannel::Subscribe<ToggleFlashEvent>([this](const auto& event) { OnToggleFlash(event); }));
  _disposable.Add(
      BroadcastChannel::Subscribe<ToggleVibrateEvent>([this](const auto& event) { OnToggleVibrate(event); }));
  _disposable.Add(BroadcastChannel::Subscribe<ToggleMusicEvent>([this](const auto& event) { OnToggleMusic(event); }));
}

void SettingController::OnToggleSound(const ToggleSoundEvent& event) {
  if (!_localData) return;
  // The event carries the new state rather than a request to flip, so receiving the same message
  // twice leaves the same result.
  _localData->isSoundOn = event.IsOn;
  SaveData();
}

void SettingController::OnToggleFlash(const ToggleFlashEvent& event) {
  if (!_localData) return;
  _localData->isFlashOn = event.IsOn;
  SaveData();
}

void SettingController::OnToggleVibrate(const ToggleVibrateEvent& event) {
  if (!_localData) return;
  _localData->isVibrateOn = event.IsOn;
  SaveData();
}

void SettingController::OnToggleMusic(const ToggleMusicEvent& event) {
  if (!_localData) return;
  _localData->isMusicOn = event.IsOn;
  SaveData();
}

void SettingController::SaveData() {
  if (!_localData) return;
  engine::AppStorage::SaveAsync(GameConstants::SETTING_FILE_PATH, *_localData);
}

}  // namespace quelmar
