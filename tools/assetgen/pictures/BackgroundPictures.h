#pragma once
// The ten gun screen backgrounds (portrait, the phone's full screen) and their list thumbnails.

#include "tools/assetgen/AssetData.h"
#include "tools/assetgen/drawing/Canvas.h"

namespace content::generator {

inline constexpr int BACKGROUND_WIDTH = 1080;
inline constexpr int BACKGROUND_HEIGHT = 2340;
inline constexpr int THUMBNAIL_WIDTH = 216;
inline constexpr int THUMBNAIL_HEIGHT = 468;

// Throws std::invalid_argument for an unknown theme. `seed` varies the scattered details.
Canvas DrawGunBackground(const BackgroundStyle& style, std::uint64_t seed);
Canvas DrawThumbnail(const Canvas& background);

}  // namespace content::generator
