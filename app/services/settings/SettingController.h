#pragma once
// Keeps the user's switches for sound, flash, vibration and music in "setting.data". Loaded at start
// (a fresh record, every switch on, when the file is missing or damaged); each toggle message on the
// broadcast channel sets its switch and saves the whole record.

#include <optional>

#include "app/services/settings/SettingData.h"
#include "app/services/settings/ToggleFlashEvent.h"
#include "app/services/settings/ToggleMusicEvent.h"
#include "app/services/settings/ToggleSoundEvent.h"
#include "app/services/settings/ToggleVibrateEvent.h"
#include "engine/messaging/SubscriptionGroup.h"

namespace quelmar {

class SettingController {
 public:
  SettingController();

  void OnToggleSound(const ToggleSoundEvent& event);
  void OnToggleFlash(const ToggleFlashEvent& event);
  void OnToggleVibrate(const ToggleVibrateEvent& event);
  void OnToggleMusic(const ToggleMusicEvent& event);

  // Starts writing the whole record to "setting.data" without waiting for it.
  void SaveData();

  const std::optional<SettingData>& Data() const { return _localData; }

 private:
  std::optional<SettingData> _localData;
  engine::SubscriptionGroup _disposable;
};

}  // namespace quelmar
