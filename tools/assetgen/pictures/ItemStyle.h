#pragma once
// The numbers and colours that make one item picture differ from its neighbours, read from the
// asset data: a drawing kind ("pistol", "dynamite", ...) plus named colours and numbers.

#include <map>
#include <string>

#include "tools/assetgen/drawing/Color.h"

namespace content::generator {

struct ItemStyle {
  std::string kind;
  std::map<std::string, Rgba, std::less<>> colors;
  std::map<std::string, float, std::less<>> numbers;

  Rgba Color(std::string_view key, Rgba fallback) const {
    const auto found = colors.find(key);
    return found == colors.end() ? fallback : found->second;
  }
  float Number(std::string_view key, float fallback) const {
    const auto found = numbers.find(key);
    return found == numbers.end() ? fallback : found->second;
  }
};

}  // namespace content::generator
