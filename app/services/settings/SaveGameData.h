#pragma once
// Which items have been used, stored whole as "savegame.data": item key (ItemDataController::SoundId) to
// true once used.

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>

namespace quelmar {

struct SaveGameData {
  std::map<std::int32_t, bool> gunUsed;

  bool operator==(const SaveGameData&) const = default;
};

// Stored as an object with decimal keys (JSON keys are strings). A key that is not a decimal integer or a
// value that is not a boolean throws, so the save-file library sets the record aside as damaged.
void to_json(nlohmann::json& json, const SaveGameData& data);
void from_json(const nlohmann::json& json, SaveGameData& data);

}  // namespace quelmar
