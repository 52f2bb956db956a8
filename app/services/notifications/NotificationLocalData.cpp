/*
 * Converts the reminder record to and from JSON through the functions that nlohmann/json finds by
 * argument-dependent lookup. Writing copies the members; reading goes through small checked
 * readers that throw std::invalid_argument with the member's name. The record is parsed into a
 * local object and handed over at the end, so a throw leaves the caller's object as it was.
 */
#include "app/services/notifications/NotificationLocalData.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace quelmar {
namespace {

using nlohmann::json;

// Does not return, so callers can use the iterator or value directly after their check.
[[noreturn]] void WrongShape(const std::string& member, const std::string& why) {
  throw std::invalid_argument("member \"" + member + "\" " + why);
}

std::int64_t ReadInteger(const json& object, const std::string& member, std::int64_t low, std::int64_t high) {
  auto it = object.find(member);
  if (it == object.end()) WrongShape(member, "is missing");
  if (!it->is_number_integer()) WrongShape(member, "is not an integer");
  // The library keeps non-negative integers parsed from text as unsigned. 9223372036854775808
  // would turn negative in the signed conversion below, so it is compared as unsigned first; the
  // cast relies on `high` not being negative.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
    WrongShape(member, "is out of range");
  }
  std::int64_t value = it->get<std::int64_t>();
  if (value < low || value > high) WrongShape(member, "is out of range");
  return value;
}

std::int64_t ReadTicks(const json& object, const std::string& member) {
  return ReadInteger(object, member, 0, std::numeric_limits<std::int64_t>::max());
}

std::int32_t ReadInt32(const json& object, const std::string& member) {
  return static_cast<std::int32_t>(
      ReadInteger(object, member, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

NotificationData ReadNotification(const json& value, const std::string& member) {
  if (!value.is_object()) WrongShape(member, "is not an object");
  return NotificationData{ReadInt32(value, "id"), ReadTicks(value, "fireTimeInTicks")};
}

}  // namespace

// The two times must be equal here: AndroidNotificationHelper recognises a first launch by that.
NotificationLocalData NotificationLocalData::Fresh(std::int64_t nowTicks) {
  NotificationLocalData data;
  data.firstTimePlay = nowTicks;
  data.lastTimePlay = nowTicks;
  return data;
}

void to_json(json& out, const NotificationData& data) {
  out = json{{"id", data.id}, {"fireTimeInTicks", data.fireTimeInTicks}};
}

void from_json(const json& in, NotificationData& data) { data = ReadNotification(in, "(notification)"); }

void to_json(json& out, const NotificationLocalData& data) {
  json days = json::object();
  // JSON object keys are strings, so day 3 is stored under "3"; from_json parses it back.
  for (const auto& [day, notification] : data.notificationIds) days[std::to_string(day)] = notification;
  out = json{{"firstTimePlay", data.firstTimePlay},
             {"notificationIds", std::move(days)},
             {"dailyNotifications", data.dailyNotifications},
             {"lastTimePlay", data.lastTimePlay},
             {"notificationIndex", data.notificationIndex}};
}

void from_json(const json& in, NotificationLocalData& data) {
  if (!in.is_object()) WrongShape("(record)", "is not an object");
  NotificationLocalData read;
  read.firstTimePlay = ReadTicks(in, "firstTimePlay");
  read.lastTimePlay = ReadTicks(in, "lastTimePlay");
  if (in.contains("notificationIndex")) read.notificationIndex = ReadInt32(in, "notificationIndex");
  // Both collections may be absent and then stay empty.
  if (auto it = in.find("notificationIds"); it != in.end()) {
    if (!it->is_object()) WrongShape("notificationIds", "is not an object");
    for (const auto& [keyText, value] : it->items()) {
      std::int32_t day = 0;
      const char* last = keyText.data() + keyText.size();
      // Parsing stops at the first character that does not fit, so "3x" yields 3 with `end` short
      // of `last`, and "99999999999" sets a range error. Both are refused below.
      auto [end, error] = std::from_chars(keyText.data(), last, day);
      if (keyText.empty() || error != std::errc() || end != last) {
        WrongShape("notificationIds", "has a key that is not an integer");
      }
      read.notificationIds[day] = ReadNotification(value, "notificationIds." + keyText);
    }
  }
  if (auto it = in.find("dailyNotifications"); it != in.end()) {
    if (!it->is_array()) WrongShape("dailyNotifications", "is not an array");
    for (const auto& value : *it) read.dailyNotifications.push_back(ReadNotification(value, "dailyNotifications"));
  }
  data = std::move(read);
}

}  // namespace quelmar
