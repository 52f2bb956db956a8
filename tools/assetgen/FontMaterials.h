#pragma once
// Font materials: each names a font file found on this machine (copied into the asset folder), a size
// and its outline properties. A material whose fonts are all missing is left out with a warning, as
// the app copes with a missing font.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/AssetData.h"

namespace content::generator {

// The first of `names` found in any of `folders` (names in order, then folders in order).
std::optional<std::filesystem::path> FindFont(const std::vector<std::filesystem::path>& folders,
                                              const std::vector<std::string>& names);

struct PlacedFontMaterial {
  std::optional<nlohmann::json> entry;  // the manifest entry; none when no font was found
  std::string warning;
  bool copiedFile = false;
};

// Copies the material's font to "fonts/" under `outputRoot` unless it is there already. Not safe to
// call for the same output from two threads at once.
PlacedFontMaterial PlaceFontMaterial(const FontMaterialRecipe& material,
                                     const std::vector<std::filesystem::path>& folders,
                                     const std::filesystem::path& outputRoot);

}  // namespace content::generator
