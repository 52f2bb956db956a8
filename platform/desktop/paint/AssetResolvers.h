#pragma once
// How the renderer finds pixels and fonts: it reads the asset folder's manifest once and answers by
// catalogue address (an image, a font material) or by sprite name (a sprite inside an atlas).

#include <filesystem>

#include "platform/desktop/paint/UiRenderer.h"

namespace desktop {

class AssetResolvers {
 public:
  // The folder whose "catalogue.json" is read; set at start-up (the built asset folder by default).
  static void SetAssetFolder(const std::filesystem::path& folder);
  static UiRenderer::SpriteResolver Sprites();
  static UiRenderer::FontResolver Fonts();
};

}  // namespace desktop
