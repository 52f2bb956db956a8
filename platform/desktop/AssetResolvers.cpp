/*
 * Reads catalogue.json from the asset folder into an index of pictures and fonts, and hands out
 * lookup functions over it. The index is built when a resolver is first asked for and then shared
 * until SetAssetFolder drops it. Each resolver holds its own share, so one made earlier keeps
 * answering from the old folder; ask for new ones after a change. The shared state has no lock, so
 * these calls must not overlap between threads.
 */
#include "platform/desktop/AssetResolvers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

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

// Takes #RRGGBB or #RRGGBBAA and scales each pair to 0..1: "#FF8000" gives 1, 128/255 (about 0.5),
// 0 and alpha 1. Another length or a missing # gives opaque black.
engine::Color ParseColor(const std::string& text) {
  engine::Color color{0, 0, 0, 1};
  if (text.size() != 7 && text.size() != 9) return color;
  if (text[0] != '#') return color;
  auto channel = [&](std::size_t at) {
    return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
  };
  try {
    // If stoi throws, color has not been assigned yet, so opaque black stands.
    color = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
  } catch (...) {
  }
  return color;
}

// The renderer only reads what the catalogue already checked; a manifest it cannot read leaves the
// pictures out (drawn as faint boxes) rather than stopping the app.
std::shared_ptr<Index> Build(const std::filesystem::path& folder) {
  auto index = std::make_shared<Index>();
  std::ifstream file(folder / "catalogue.json");
  if (!file) {
    engine::EngineLog::Warning("No asset manifest at " + (folder / "catalogue.json").string() + "; pictures are missing");
    return index;
  }
  // Malformed JSON gives a discarded value instead of an exception, and the check below then
  // returns the empty index.
  auto manifest = nlohmann::json::parse(file, nullptr, false);
  if (!manifest.is_object() || !manifest.contains("entries") || !manifest["entries"].is_array()) return index;
  // Expects x, y, width and height. Another shape gives no rectangle; an element that is not a
  // number throws, which drops the entry being read.
  auto rectOf = [](const nlohmann::json& value) -> std::optional<SDL_Rect> {
    if (!value.is_array() || value.size() != 4) return std::nullopt;
    return SDL_Rect{value[0].get<int>(), value[1].get<int>(), value[2].get<int>(), value[3].get<int>()};
  };
  for (const auto& entry : manifest["entries"]) {
    if (!entry.is_object() || !entry.contains("address") || !entry.contains("type")) continue;
    std::string address = entry.value("address", "");
    std::string type = entry.value("type", "");
    std::string path = entry.contains("file") ? (folder / entry.value("file", "")).string() : "";
    try {
      if (type == "image") {
        index->sprites[address] = {path, std::nullopt};
      } else if (type == "atlas") {
        for (const auto& sprite : entry.value("sprites", nlohmann::json::array())) {
          std::string name = sprite.value("name", "");
          // A sprite may name its own file; otherwise it is cut from the atlas's.
          std::string spriteFile = sprite.contains("file") ? (folder / sprite.value("file", "")).string() : path;
          SpriteSource source{spriteFile, sprite.contains("rect") ? rectOf(sprite["rect"]) : std::nullopt};
          // Sprite "star" of atlas "ui" is found as "star" and as "ui/star". emplace keeps what is
          // already there, so when two atlases share a name the first one listed owns the short
          // form, whereas an image entry overwrites.
          index->sprites.emplace(name, source);
          index->sprites.emplace(address + "/" + name, source);
        }
      } else if (type == "font") {
        FontSource font;
        font.file = path;
        font.pointSize = entry.value("size", 64);
        auto properties = entry.value("properties", nlohmann::json::object());
        if (properties.contains("_OutlineWidth") && properties["_OutlineWidth"].is_number()) {
          font.outlineWidth = properties["_OutlineWidth"].get<float>();
        }
        if (properties.contains("_OutlineColor") && properties["_OutlineColor"].is_string()) {
          font.outlineColor = ParseColor(properties["_OutlineColor"].get<std::string>());
        }
        // Like a distance-field material, the outline shows only while its keyword is on.
        auto keywords = entry.value("keywords", nlohmann::json::array());
        bool outlineOn = std::find(keywords.begin(), keywords.end(), "OUTLINE_ON") != keywords.end();
        if (!outlineOn) font.outlineWidth = 0.0f;
        if (path.find("Devanagari") != std::string::npos) font.script = "Deva";
        index->fonts[address] = font;
      }
    } catch (const nlohmann::json::exception&) {
      // A field of the wrong type ends this entry only. Atlas sprites stored before it stay; a
      // font is stored last, so it is kept whole or not at all.
      continue;
    }
  }
  return index;
}

std::shared_ptr<Index> CurrentIndex() {
  auto& state = GetState();
  // A failed build still gives a non-null, empty index, so the manifest is not read again until
  // the folder is set anew.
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
  // Nothing is loaded here; the next call to Sprites or Fonts builds the new index.
  GetState().folder = folder;
  GetState().index.reset();
}

UiRenderer::SpriteResolver AssetResolvers::Sprites() {
  auto index = CurrentIndex();
  // Capturing the pointer by value keeps the index alive for as long as the resolver exists.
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
