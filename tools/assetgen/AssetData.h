#pragma once
// The hand-written description of what the generator makes (content/assets/assets.json): the styles of
// the forty items, the per-mode themes and atlas names, the gun backgrounds, the sound recipes and the
// font materials. Addresses are taken from here exactly as written.

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/drawing/Color.h"
#include "tools/assetgen/pictures/ItemStyle.h"

namespace content::generator {

// The four modes in ModeType order: StunGun, Gun, Bomb, HairClipper.
inline constexpr std::array<const char*, 4> MODE_NAMES = {"StunGun", "Gun", "Bomb", "HairClipper"};

struct ModeTheme {
  std::string atlasAddress;
  std::string atlasFile;
  std::string spritePattern;  // "{0}" stands for the item number, 1..10
  std::string tileSprite;     // the preview tile background inside the atlas
  std::string homeTileAddress;
  std::string homeTileFile;
  int homeItem = 1;  // the item shown on the home tile
  Rgba top;
  Rgba bottom;
  Rgba accent;
};

struct BackgroundStyle {
  std::string theme;
  std::map<std::string, Rgba, std::less<>> colors;
  Rgba Color(std::string_view key, Rgba fallback) const {
    const auto found = colors.find(key);
    return found == colors.end() ? fallback : found->second;
  }
};

struct SoundRecipe {
  std::string address;
  std::string file;
  std::string recipe;
  std::map<std::string, float, std::less<>> numbers;
  float Number(std::string_view key, float fallback) const {
    const auto found = numbers.find(key);
    return found == numbers.end() ? fallback : found->second;
  }
};

struct FontMaterialRecipe {
  std::string address;
  std::vector<std::string> fonts;  // file names, first found wins
  int size = 64;
  float outlineWidth = 0.0f;
  std::string outlineColor;  // "#RRGGBB" or "#RRGGBBAA"
  float faceDilate = 0.0f;
};

struct AssetData {
  std::array<std::vector<ItemStyle>, 4> items;
  std::array<ModeTheme, 4> modes;
  std::string backgroundPattern;  // address of gun screen background "{0}"
  std::string backgroundAtlasAddress;
  std::string backgroundAtlasFile;
  std::string thumbnailPattern;
  std::vector<BackgroundStyle> backgrounds;
  std::vector<SoundRecipe> sounds;
  std::vector<std::filesystem::path> fontFolders;
  std::vector<FontMaterialRecipe> fontMaterials;
  std::vector<std::string> titleFonts;  // for the word mark of the title art, first found wins
  std::string videoAddress;
  std::string videoSoundAddress;
};

// Throws std::runtime_error naming the file and the faulty part when the data is incomplete or
// malformed, so the build stops rather than ship half an asset folder.
AssetData LoadAssetData(const std::filesystem::path& file);

// `pattern` with "{0}" replaced by `number`.
std::string FillPattern(const std::string& pattern, int number);

}  // namespace content::generator
