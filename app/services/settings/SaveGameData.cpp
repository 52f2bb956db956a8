/*
 * Converts the used-item map to and from a JSON object, turning each integer key into decimal text
 * and back. Reading fills a local record first, so a throw leaves the caller's data unchanged.
 */
#include "app/services/settings/SaveGameData.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace quelmar {

void to_json(nlohmann::json& json, const SaveGameData& data) {
  nlohmann::json used = nlohmann::json::object();
  for (const auto& [key, value] : data.gunUsed) used[std::to_string(key)] = value;
  json = nlohmann::json{{"gunUsed", std::move(used)}};
}

void from_json(const nlohmann::json& json, SaveGameData& data) {
  if (!json.is_object()) throw std::invalid_argument("the record is not an object");
  SaveGameData read;
  // A record without this member is accepted and means that no item has been used.
  if (auto it = json.find("gunUsed"); it != json.end()) {
    if (!it->is_object()) throw std::invalid_argument("member \"gunUsed\" is not an object");
    for (const auto& [keyText, value] : it->items()) {
      std::int32_t key = 0;
      const char* last = keyText.data() + keyText.size();
      auto [end, error] = std::from_chars(keyText.data(), last, key);
      // The whole key must be consumed: "67a" parses as 67 but stops before `last`, so it is
      // refused.
      if (keyText.empty() || error != std::errc() || end != last) {
        throw std::invalid_argument("member \"gunUsed\" has a key that is not an integer");
      }
      if (!value.is_boolean()) throw std::invalid_argument("member \"gunUsed." + keyText + "\" is not a boolean");
      read.gunUsed[key] = value.get<bool>();
    }
  }
  data = std::move(read);
}

}  // namespace quelmar
