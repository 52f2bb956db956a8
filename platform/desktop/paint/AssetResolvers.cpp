#include "platform/desktop/paint/AssetResolvers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "engine/assets/CatalogueEntry.h"
#include "engine/core/Log.h"

namespace desktop {
namespace {

struct Index {
  std::map<std::string, SpriteSource> sprites;  // by address and by sprite name
  std::map<std::string, FontSource> fonts;
};

struct State {
  std::filesystem::path folder;
  std::shared_ptr<Index> index;
};

State& GetState() {
  static State state;
  return state;
}

// Every path comes from the catalogue's own reading of the manifest, which resolves it inside the asset
// folder and refuses what lies outside or is missing; an entry it refuses is that asset's problem alone
// (drawn as a faint box), never a read elsewhere or the end of the app.
std::shared_ptr<Index> Build(const std::filesystem::path& folder) {
  auto index = std::make_shared<Index>();
  const engine::detail::ParsedManifest manifest = engine::detail::ReadManifest(folder);
  if (!manifest.report.read) {
    engine::EngineLog::Warning("Pictures are missing: " + manifest.report.error);
    return index;
  }
  for (const engine::ManifestProblem& problem : manifest.report.problems) {
    engine::EngineLog::Warning("Asset manifest: " + problem.Describe() + "; that asset is not drawn");
  }
  for (const auto& entry : manifest.entries) {
    switch (entry->type) {
      case engine::AssetType::Image:
        if (entry->file) index->sprites[entry->address] = {entry->file->path.string(), std::nullopt};
        break;
      case engine::AssetType::SpriteAtlas:
        for (const engine::detail::CatalogueSprite& sprite : entry->sprites) {
          std::optional<render::PixelRect> rect;
          if (sprite.rect)
            rect = render::PixelRect{sprite.rect->x, sprite.rect->y, sprite.rect->width, sprite.rect->height};
          SpriteSource source{sprite.file.path.string(), rect};
          index->sprites.emplace(sprite.name, source);
          index->sprites.emplace(entry->address + "/" + sprite.name, source);
        }
        break;
      case engine::AssetType::FontMaterial: {
        if (!entry->file) break;
        FontSource font;
        font.file = entry->file->path.string();
        if (entry->fontSize > 0) font.pointSize = entry->fontSize;
        if (auto width = entry->floats.find("_OutlineWidth"); width != entry->floats.end()) {
          font.outlineWidth = width->second;
        }
        if (auto color = entry->colors.find("_OutlineColor"); color != entry->colors.end()) {
          font.outlineColor = color->second;
        }
        // Like a distance-field material, the outline shows only while its keyword is on.
        const auto& keywords = entry->keywords;
        if (std::find(keywords.begin(), keywords.end(), "OUTLINE_ON") == keywords.end()) font.outlineWidth = 0.0f;
        if (entry->file->relative.find("Devanagari") != std::string::npos) font.script = "Deva";
        index->fonts[entry->address] = font;
        break;
      }
      default:
        break;
    }
  }
  return index;
}

std::shared_ptr<Index> CurrentIndex() {
  auto& state = GetState();
  if (!state.index) {
#ifdef QUELMAR_ASSET_DIR
    if (state.folder.empty()) state.folder = QUELMAR_ASSET_DIR;
#endif
    state.index = Build(state.folder);
  }
  return state.index;
}

}  // namespace

void AssetResolvers::SetAssetFolder(const std::filesystem::path& folder) {
  GetState().folder = folder;
  GetState().index.reset();
}

UiRenderer::SpriteResolver AssetResolvers::Sprites() {
  auto index = CurrentIndex();
  return [index](const std::string& spriteOrAddress) -> std::optional<SpriteSource> {
    auto it = index->sprites.find(spriteOrAddress);
    if (it == index->sprites.end()) return std::nullopt;
    return it->second;
  };
}

UiRenderer::FontResolver AssetResolvers::Fonts() {
  auto index = CurrentIndex();
  return [index](const std::string& address) -> std::optional<FontSource> {
    auto it = index->fonts.find(address);
    if (it == index->fonts.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace desktop
