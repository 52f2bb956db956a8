#pragma once
// One entry of the catalogue as read from a manifest or registered in code, and the rules that read and
// check manifest entries. Internal to engine/assets, and read by the desktop renderer's resolvers so
// that they draw only from files the catalogue has checked.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/SceneTemplate.h"
#include "engine/assets/Sprite.h"
#include "engine/scene/Math.h"

namespace engine::detail {

struct CatalogueFile {
  std::string relative;        // as the manifest wrote it, for messages
  std::filesystem::path path;  // resolved inside the asset folder
};

struct CatalogueSprite {
  std::string name;
  CatalogueFile file;
  std::optional<PixelRect> rect;
  int width = 0;
  int height = 0;
};

struct CatalogueEntry {
  std::string address;
  AssetType type = AssetType::Sound;
  std::filesystem::path folder;  // the asset folder, resolved
  std::optional<CatalogueFile> file;
  std::optional<double> lengthSeconds;
  int width = 0;
  int height = 0;
  std::vector<CatalogueSprite> sprites;
  int fontSize = 0;
  std::string shader;
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::vector<std::string> keywords;
  std::shared_ptr<SceneTemplate> sceneTemplate;
};

struct ParsedManifest {
  ManifestReport report;
  std::vector<std::shared_ptr<const CatalogueEntry>> entries;
  std::vector<std::size_t> indices;  // each entry's position in the manifest
};

// Reads "catalogue.json" of `folder` and checks every entry; entries with a problem are left out and
// listed in the report. Duplicates within the manifest are caught here, those against entries already in
// a catalogue by the catalogue.
ParsedManifest ReadManifest(const std::filesystem::path& folder);

// Where `file` is now, if it still lies inside `folder` and exists; empty otherwise.
std::optional<std::filesystem::path> LocateInside(const std::filesystem::path& folder, const std::string& file,
                                                  std::string& whyNot);

// The pixel size from a PNG file's header, if the file is one.
std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file);

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(const std::string& text);

}  // namespace engine::detail
