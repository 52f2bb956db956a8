/*
 * Turns one JSON document into a filled AssetData, section by section: the items and theme of each
 * mode, then gun backgrounds, sounds, fonts and video. The helpers at the top fetch and check
 * single values; each takes a `where` text that callers lengthen as they go deeper, so their
 * errors name the exact spot. LoadAssetData builds the result locally and returns it at the very
 * end, so a throw leaves the caller with nothing half filled. FillPattern serves the later step
 * that turns the loaded patterns into numbered names.
 */
#include "tools/assetgen/AssetData.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace content::generator {

namespace {

using nlohmann::json;

// Returns a reference into `object`, so the parsed document must outlive the result. A value that
// is not an object is reported like a missing key, which spares callers a separate type check.
const json& Require(const json& object, const char* key, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) throw std::runtime_error(where + ": missing \"" + key + "\"");
  return object.at(key);
}

std::string RequireString(const json& object, const char* key, const std::string& where) {
  const json& value = Require(object, key, where);
  if (!value.is_string() || value.get<std::string>().empty()) {
    throw std::runtime_error(where + ": \"" + key + "\" must be a non-empty text");
  }
  return value.get<std::string>();
}

Rgba ReadColor(const json& value, const std::string& where) {
  if (!value.is_string()) throw std::runtime_error(where + ": a colour must be a text \"#rrggbb\"");
  try {
    return Rgba::Hex(value.get<std::string>());
  } catch (const std::invalid_argument& error) {
    // The colour parser's message does not say where the text stood, so it is rethrown with the
    // place in front.
    throw std::runtime_error(where + ": " + error.what());
  }
}

template <typename Map>
void ReadColors(const json& object, Map& out, const std::string& where) {
  // The block is optional: without it the map is left as it was, and BackgroundStyle::Color then
  // answers with its fallback.
  if (!object.contains("colors")) return;
  for (const auto& [key, value] : object.at("colors").items()) out[key] = ReadColor(value, where + "." + key);
}

template <typename Map>
void ReadNumbers(const json& object, Map& out, const std::string& where) {
  if (!object.contains("numbers")) return;
  for (const auto& [key, value] : object.at("numbers").items()) {
    // Checked before the conversion so that a text or a boolean is reported with its key and
    // place.
    if (!value.is_number()) throw std::runtime_error(where + "." + key + ": must be a number");
    out[key] = value.template get<float>();
  }
}

// The pattern must hold "{0}", or every item would land on the same address.
std::string RequirePattern(const json& object, const char* key, const std::string& where) {
  std::string pattern = RequireString(object, key, where);
  if (pattern.find("{0}") == std::string::npos) throw std::runtime_error(where + ": \"" + key + "\" lacks {0}");
  return pattern;
}

}  // namespace

// Replaces the first "{0}" only, and returns a pattern without one unchanged. The 3 is the length
// of the marker: "Tile_{0}" with 7 becomes "Tile_7".
std::string FillPattern(const std::string& pattern, int number) {
  std::string result = pattern;
  const auto at = result.find("{0}");
  if (at != std::string::npos) result.replace(at, 3, std::to_string(number));
  return result;
}

AssetData LoadAssetData(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  json root;
  try {
    root = json::parse(in);
  } catch (const json::exception& error) {
    throw std::runtime_error(file.string() + ": " + error.what());
  }
  // From here on messages carry the bare file name, not the whole path, to keep the places
  // readable.
  const std::string name = file.filename().string();
  AssetData data;

  const json& items = Require(root, "items", name);
  const json& modes = Require(root, "modes", name);
  // The same index m picks the name, the item list and the theme, so the three arrays must keep
  // one order.
  for (std::size_t m = 0; m < MODE_NAMES.size(); ++m) {
    const std::string where = name + ": items." + MODE_NAMES[m];
    const json& list = Require(items, MODE_NAMES[m], name + ": items");
    if (!list.is_array() || list.size() != 10) throw std::runtime_error(where + ": needs exactly 10 items");
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Places in messages count from 0 while item numbers count from 1, so a fault at
      // "items.Gun[0]" concerns item 1.
      const std::string itemWhere = where + "[" + std::to_string(i) + "]";
      ItemStyle style;
      style.kind = RequireString(list[i], "kind", itemWhere);
      ReadColors(list[i], style.colors, itemWhere);
      ReadNumbers(list[i], style.numbers, itemWhere);
      data.items[m].push_back(std::move(style));
    }
    const std::string modeWhere = name + ": modes." + MODE_NAMES[m];
    const json& mode = Require(modes, MODE_NAMES[m], name + ": modes");
    ModeTheme& theme = data.modes[m];
    theme.atlasAddress = RequireString(mode, "atlas", modeWhere);
    theme.atlasFile = RequireString(mode, "atlasFile", modeWhere);
    theme.spritePattern = RequirePattern(mode, "spritePattern", modeWhere);
    theme.tileSprite = RequireString(mode, "tileSprite", modeWhere);
    theme.homeTileAddress = RequireString(mode, "homeTile", modeWhere);
    theme.homeTileFile = RequireString(mode, "homeTileFile", modeWhere);
    // An absent homeItem gives 1. The range matches the ten items demanded above, so 0 and 11 are
    // both refused.
    theme.homeItem = mode.value("homeItem", 1);
    if (theme.homeItem < 1 || theme.homeItem > 10) throw std::runtime_error(modeWhere + ": homeItem must be 1..10");
    theme.top = ReadColor(Require(mode, "top", modeWhere), modeWhere + ".top");
    theme.bottom = ReadColor(Require(mode, "bottom", modeWhere), modeWhere + ".bottom");
    theme.accent = ReadColor(Require(mode, "accent", modeWhere), modeWhere + ".accent");
  }

  const json& backgrounds = Require(root, "gunBackgrounds", name);
  const std::string backgroundWhere = name + ": gunBackgrounds";
  data.backgroundPattern = RequirePattern(backgrounds, "address", backgroundWhere);
  data.backgroundAtlasAddress = RequireString(backgrounds, "thumbnailAtlas", backgroundWhere);
  data.backgroundAtlasFile = RequireString(backgrounds, "thumbnailAtlasFile", backgroundWhere);
  data.thumbnailPattern = RequirePattern(backgrounds, "thumbnailPattern", backgroundWhere);
  const json& styles = Require(backgrounds, "styles", backgroundWhere);
  // The size check also guards the order: the position in this list decides the number of the
  // background, with styles[0] becoming background 1.
  if (!styles.is_array() || styles.size() != 10) throw std::runtime_error(backgroundWhere + ".styles: needs 10");
  for (std::size_t i = 0; i < styles.size(); ++i) {
    const std::string where = backgroundWhere + ".styles[" + std::to_string(i) + "]";
    BackgroundStyle style;
    style.theme = RequireString(styles[i], "theme", where);
    ReadColors(styles[i], style.colors, where);
    data.backgrounds.push_back(std::move(style));
  }

  const json& sounds = Require(root, "sounds", name);
  // Without this check an object would pass as far as the loop, where indexing it by number fails
  // with an error that lacks the place.
  if (!sounds.is_array()) throw std::runtime_error(name + ": \"sounds\" must be a list");
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const std::string where = name + ": sounds[" + std::to_string(i) + "]";
    SoundRecipe sound;
    sound.address = RequireString(sounds[i], "address", where);
    sound.file = RequireString(sounds[i], "file", where);
    sound.recipe = RequireString(sounds[i], "recipe", where);
    ReadNumbers(sounds[i], sound.numbers, where);
    data.sounds.push_back(std::move(sound));
  }

  const json& fonts = Require(root, "fonts", name);
  // The temporary place text ends before the loop body runs, but the range refers into `root`,
  // which lives on.
  for (const auto& folder : Require(fonts, "folders", name + ": fonts")) {
    data.fontFolders.emplace_back(folder.get<std::string>());
  }
  // The title fonts may be left out; the list then stays empty, FindFont finds nothing and the
  // generator records a warning instead of failing.
  if (fonts.contains("title")) {
    for (const auto& font : fonts.at("title")) data.titleFonts.push_back(font.get<std::string>());
  }
  const json& materials = Require(fonts, "materials", name + ": fonts");
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const std::string where = name + ": fonts.materials[" + std::to_string(i) + "]";
    FontMaterialRecipe material;
    material.address = RequireString(materials[i], "address", where);
    for (const auto& font : Require(materials[i], "fonts", where)) material.fonts.push_back(font.get<std::string>());
    // An empty list is refused here, so the warning PlaceFontMaterial gives for missing fonts has
    // at least one name to show.
    if (material.fonts.empty()) throw std::runtime_error(where + ": names no font");
    material.size = materials[i].value("size", 64);
    material.outlineWidth = materials[i].value("outlineWidth", 0.0f);
    material.outlineColor = RequireString(materials[i], "outlineColor", where);
    // Parsed for the check alone and the colour dropped: the text itself is what goes on to the
    // manifest. Indexing is fine because RequireString has just proved that the key exists.
    ReadColor(materials[i]["outlineColor"], where + ".outlineColor");
    material.faceDilate = materials[i].value("faceDilate", 0.0f);
    data.fontMaterials.push_back(std::move(material));
  }

  const json& video = Require(root, "explosionVideo", name);
  data.videoAddress = RequireString(video, "address", name + ": explosionVideo");
  // The name is not compared with the sounds here; WriteExplosion looks it up and throws when no
  // sound has that address.
  data.videoSoundAddress = video.value("sound", std::string());
  return data;
}

}  // namespace content::generator
