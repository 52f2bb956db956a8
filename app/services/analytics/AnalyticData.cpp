/*
 * Converts the analytics record to and from JSON through to_json and from_json, which
 * nlohmann::json finds by argument-dependent lookup. Writing puts every field under a fixed key.
 * Reading goes through small typed readers that leave their target alone when a member is absent
 * and throw std::invalid_argument when it has the wrong shape. The values are gathered in a
 * separate record that is handed over last, so a throw leaves the caller's record as it was.
 */
#include "app/services/analytics/AnalyticData.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace quelmar {
namespace {

using nlohmann::json;

[[noreturn]] void WrongShape(const std::string& member, const std::string& why) {
  throw std::invalid_argument("member \"" + member + "\" " + why);
}

std::int64_t ReadInteger(const json& value, const std::string& member, std::int64_t low, std::int64_t high) {
  // Whole numbers only: 2.5 or "3" is a damaged record, not a value to round.
  if (!value.is_number_integer()) WrongShape(member, "is not an integer");
  // The parser stores non-negative integers as unsigned, so the test is made in 64 unsigned bits,
  // where a value above the int64 maximum cannot turn negative. The lower bound needs no test here
  // because callers pass zero or a type's minimum. With high at 2147483647, 3000000000 throws.
  if (value.is_number_unsigned()) {
    auto unsignedValue = value.get<std::uint64_t>();
    if (unsignedValue > static_cast<std::uint64_t>(high)) WrongShape(member, "is out of range");
    return static_cast<std::int64_t>(unsignedValue);
  }
  auto signedValue = value.get<std::int64_t>();
  if (signedValue < low || signedValue > high) WrongShape(member, "is out of range");
  return signedValue;
}

template <typename Int>
void ReadInt(const json& object, const char* member, Int& target) {
  auto it = object.find(member);
  // Only an absent member keeps the default; a JSON null is found and then refused as not an
  // integer.
  if (it == object.end()) return;
  target = static_cast<Int>(ReadInteger(*it, member, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

// A count of things that happened: below zero it cannot have come from this app, and counting up from it
// would repeat what the app has already done (a first-open event a few launches later).
template <typename Int>
void ReadCounter(const json& object, const char* member, Int& target) {
  auto it = object.find(member);
  if (it == object.end()) return;
  target = static_cast<Int>(ReadInteger(*it, member, 0, std::numeric_limits<Int>::max()));
}

void ReadBool(const json& object, const char* member, bool& target) {
  auto it = object.find(member);
  if (it == object.end()) return;
  if (!it->is_boolean()) WrongShape(member, "is not a boolean");
  target = it->get<bool>();
}

// Stored as an object with decimal keys: JSON keys are strings.
json WriteIntMap(const std::map<std::int32_t, std::int32_t>& map) {
  json object = json::object();
  for (const auto& [key, value] : map) object[std::to_string(key)] = value;
  return object;
}

void ReadIntMap(const json& object, const char* member, std::map<std::int32_t, std::int32_t>& target) {
  auto it = object.find(member);
  if (it == object.end()) return;
  if (!it->is_object()) WrongShape(member, "is not an object");
  std::map<std::int32_t, std::int32_t> result;
  for (const auto& [keyText, value] : it->items()) {
    std::int32_t key = 0;
    const char* first = keyText.data();
    const char* last = keyText.data() + keyText.size();
    // from_chars accepts no leading space or plus sign and reports overflow, and comparing end
    // with last refuses trailing text: "12" and "-3" pass, while "12x" and "3000000000" throw.
    auto [end, error] = std::from_chars(first, last, key);
    if (keyText.empty() || error != std::errc() || end != last) WrongShape(member, "has a key that is not an integer");
    result[key] = static_cast<std::int32_t>(ReadInteger(value, std::string(member) + "." + keyText,
                                                        std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
  }
  // Assigned only after every entry has passed, and it replaces the old map instead of merging
  // with it.
  target = std::move(result);
}

}  // namespace

void to_json(nlohmann::json& json, const AnalyticData& data) {
  json = nlohmann::json::object();
  // These keys must match the ones in from_json: a differing key raises no error there, the field
  // just comes back with its default.
  json["countPlayGame"] = data.countPlayGame;
  json["countMessage"] = data.countMessage;
  json["countCallxxx"] = WriteIntMap(data.countCallxxx);
  json["countMessagexxx"] = WriteIntMap(data.countMessagexxx);
  json["openCount"] = data.openCount;
  json["analyticsSessionCount"] = data.analyticsSessionCount;
  json["completedLevel"] = data.completedLevel;
  json["isPassFirstGameplay"] = data.isPassFirstGameplay;
  json["firstLanguageSetupCompleted"] = data.firstLanguageSetupCompleted;
  json["firstInstallUtcTicks"] = data.firstInstallUtcTicks;
  json["totalInterAdsShown"] = data.totalInterAdsShown;
  json["totalNativeAdsShown"] = data.totalNativeAdsShown;
}

void from_json(const nlohmann::json& json, AnalyticData& data) {
  if (!json.is_object()) WrongShape("(record)", "is not an object");
  AnalyticData read;
  ReadCounter(json, "countPlayGame", read.countPlayGame);
  // ReadInt, unlike ReadCounter, lets negative values through; completedLevel and
  // firstInstallUtcTicks are read the same way.
  ReadInt(json, "countMessage", read.countMessage);
  ReadIntMap(json, "countCallxxx", read.countCallxxx);
  ReadIntMap(json, "countMessagexxx", read.countMessagexxx);
  ReadCounter(json, "openCount", read.openCount);
  ReadCounter(json, "analyticsSessionCount", read.analyticsSessionCount);
  ReadInt(json, "completedLevel", read.completedLevel);
  ReadBool(json, "isPassFirstGameplay", read.isPassFirstGameplay);
  ReadBool(json, "firstLanguageSetupCompleted", read.firstLanguageSetupCompleted);
  ReadInt(json, "firstInstallUtcTicks", read.firstInstallUtcTicks);
  ReadCounter(json, "totalInterAdsShown", read.totalInterAdsShown);
  ReadCounter(json, "totalNativeAdsShown", read.totalNativeAdsShown);
  data = std::move(read);
}

}  // namespace quelmar
