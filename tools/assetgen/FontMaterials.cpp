/*
 * Turns a font material recipe into a manifest entry plus a copied font file. PlaceFontMaterial
 * asks FindFont for the first usable font, copies it below the output folder if needed and fills
 * the entry. A missing font is no error: the result then holds a warning and no entry.
 */
#include "tools/assetgen/FontMaterials.h"

namespace content::generator {

namespace fs = std::filesystem;

std::optional<fs::path> FindFont(const std::vector<fs::path>& folders, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (const fs::path& folder : folders) {
      // The error_code form makes a folder that is missing or cannot be read count as "not found"
      // instead of throwing.
      std::error_code error;
      if (fs::is_regular_file(folder / name, error)) return folder / name;
    }
  }
  return std::nullopt;
}

PlacedFontMaterial PlaceFontMaterial(const FontMaterialRecipe& material, const std::vector<fs::path>& folders,
                                     const fs::path& outputRoot) {
  PlacedFontMaterial placed;
  const auto font = FindFont(folders, material.fonts);
  if (!font) {
    std::string names;
    for (const std::string& name : material.fonts) names += (names.empty() ? "" : ", ") + name;
    placed.warning = "font material '" + material.address + "' left out: none of " + names + " found";
    return placed;
  }
  // Only the font's file name is kept, so materials sharing a font point to one copy. For the
  // second of them the target exists already, and copiedFile stays false.
  const std::string file = "fonts/" + font->filename().string();
  const fs::path target = outputRoot / file;
  if (!fs::exists(target)) {
    fs::create_directories(target.parent_path());
    fs::copy_file(*font, target);
    placed.copiedFile = true;
  }
  const nlohmann::json properties = {{"_OutlineWidth", material.outlineWidth},
                                     {"_OutlineColor", material.outlineColor},
                                     {"_FaceDilate", material.faceDilate}};
  placed.entry = nlohmann::json{{"address", material.address},
                                {"type", "font"},
                                {"file", file},
                                {"size", material.size},
                                {"shader", "Distance Field"},
                                {"properties", properties},
                                {"keywords", nlohmann::json::array({"OUTLINE_ON"})}};
  return placed;
}

}  // namespace content::generator
