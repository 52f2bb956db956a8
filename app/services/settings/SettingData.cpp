/*
 * Converts the four switches to and from a JSON object, refusing a member that is present but not
 * a boolean.
 */
#include "app/services/settings/SettingData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace quelmar {
namespace {

void ReadBool(const nlohmann::json& object, const char* member, bool& target) {
  auto it = object.find(member);
  // A missing member leaves `target` at its default, so a record lacking one switch still loads.
  if (it == object.end()) return;
  if (!it->is_boolean()) throw std::invalid_argument(std::string("member \"") + member + "\" is not a boolean");
  target = it->get<bool>();
}

}  // namespace

void to_json(nlohmann::json& json, const SettingData& data) {
  json = nlohmann::json{{"isSoundOn", data.isSoundOn},
                        {"isFlashOn", data.isFlashOn},
                        {"isVibrateOn", data.isVibrateOn},
                        {"isMusicOn", data.isMusicOn}};
}

void from_json(const nlohmann::json& json, SettingData& data) {
  if (!json.is_object()) throw std::invalid_argument("the record is not an object");
  // Starts from the defaults and replaces `data` only after all four reads succeed, so a throw
  // changes nothing for the caller.
  SettingData read;
  ReadBool(json, "isSoundOn", read.isSoundOn);
  ReadBool(json, "isFlashOn", read.isFlashOn);
  ReadBool(json, "isVibrateOn", read.isVibrateOn);
  ReadBool(json, "isMusicOn", read.isMusicOn);
  data = read;
}

}  // namespace quelmar
