#pragma once
// The user's switches, stored whole as "setting.data". The member names are the names stored in the file.

#include <nlohmann/json_fwd.hpp>

namespace quelmar {

struct SettingData {
  // A fresh record has every switch on.
  bool isSoundOn = true;
  bool isFlashOn = true;
  bool isVibrateOn = true;
  bool isMusicOn = true;

  bool operator==(const SettingData&) const = default;
};

// A missing member keeps its fresh value; a member that is not a boolean throws, so the save-file library
// sets the record aside as damaged.
void to_json(nlohmann::json& json, const SettingData& data);
void from_json(const nlohmann::json& json, SettingData& data);

}  // namespace quelmar
