/*
 * Turns the Java side's JSON answer into a channel, filling only id, name and description and
 * leaving the other fields at their defaults.
 */
#include "platform/android/NotificationChannelAnswer.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"

namespace android {

std::optional<engine::NotificationChannel> ParseChannelAnswer(std::string_view answer, std::string& problem) {
  problem.clear();
  if (answer.empty()) return std::nullopt;
  if (!engine::JsonDepthWithin(answer)) {
    problem = "is " + engine::JsonTooDeepText();
    return std::nullopt;
  }
  // With exceptions turned off, malformed text gives a discarded value, which the is_object check
  // refuses.
  const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  const auto text = [&parsed](const char* key) -> const nlohmann::json* {
    auto found = parsed.find(key);
    return found != parsed.end() && found->is_string() ? &*found : nullptr;
  };
  // Only the id is required: {"id":"a","name":5} still gives channel a, with its name left at the
  // default.
  if (!parsed.is_object() || text("id") == nullptr || text("id")->get_ref<const std::string&>().empty()) {
    problem = "is not a channel";
    return std::nullopt;
  }
  engine::NotificationChannel channel;
  channel.Id = text("id")->get<std::string>();
  if (const nlohmann::json* name = text("name")) channel.Name = name->get<std::string>();
  if (const nlohmann::json* description = text("description")) channel.Description = description->get<std::string>();
  return channel;
}

}  // namespace android
