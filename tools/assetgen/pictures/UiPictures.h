#pragma once
// The pieces the screens are built from: preview tile backgrounds and home tiles per mode, loading
// bar, panels, buttons, icons, check marks, language rows, gameplay bars and the title art.

#include <filesystem>
#include <optional>
#include <vector>

#include "tools/assetgen/AssetData.h"
#include "tools/assetgen/PictureRecipe.h"
#include "tools/assetgen/drawing/Canvas.h"

namespace content::generator {

inline constexpr int TILE_SIZE = 440;

// The background of a preview tile in the mode's colours.
Canvas DrawPreviewTile(const ModeTheme& theme);

// `titleFont` draws the word mark of the title art; without it the art is the emblem alone.
std::vector<PictureRecipe> UiPictureRecipes(const AssetData& data,
                                            const std::optional<std::filesystem::path>& titleFont);

}  // namespace content::generator
