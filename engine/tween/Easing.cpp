/*
 * Converts easing values to names and back by scanning one shared table, so a name from EaseName
 * reads back as the same curve.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// A new curve needs an entry here and a larger array size; without an entry, EaseName reports it
// as "Linear" and EaseFromName does not find it.
constexpr std::array<std::pair<Ease, std::string_view>, 19> EASE_NAMES{{
    {Ease::Linear, "Linear"},           {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},         {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},         {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},   {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

std::string_view EaseName(Ease ease) {
  for (const auto& [value, name] : EASE_NAMES) {
    if (value == ease) return name;
  }
  return "Linear";
}

// The match is exact, including case: "outback" gives nullopt, and the caller picks the fallback.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [value, known] : EASE_NAMES) {
    if (known == name) return value;
  }
  return std::nullopt;
}

}  // namespace engine
