#pragma once
// Writes an asset folder: files, manifest entries and the manifest itself, then opens a catalogue on it.
// The content generator uses it to lay out the app's assets; tests use Temporary() for a folder of their
// own that is removed when they end.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Sprite.h"

namespace engine {

class AssetCatalogue;

struct AtlasSpriteEntry {
  std::string name;
  std::string file;               // its own image; empty for a rectangle of the atlas's sheet
  std::optional<PixelRect> rect;  // the part of the file (or of the sheet) it shows
};

class CatalogueFolder {
 public:
  // A folder that stays on disk (created if missing).
  explicit CatalogueFolder(std::filesystem::path root);
  // A new empty folder under the system's temporary directory, removed with its content by the destructor.
  static CatalogueFolder Temporary(std::string_view prefix = "quelmar-assets");

  CatalogueFolder(CatalogueFolder&& other) noexcept;
  CatalogueFolder& operator=(CatalogueFolder&&) = delete;
  CatalogueFolder(const CatalogueFolder&) = delete;
  CatalogueFolder& operator=(const CatalogueFolder&) = delete;
  ~CatalogueFolder();

  const std::filesystem::path& Root() const { return _root; }

  // Writes `bytes` to `relative` inside the folder, making the folders on the way.
  void WriteFile(const std::filesystem::path& relative, std::string_view bytes = "placeholder") const;
  // A PNG header of the given size (enough for the size to be read; not a picture to decode).
  void WritePngHeader(const std::filesystem::path& relative, int width, int height) const;

  CatalogueFolder& AddSound(const std::string& address, const std::string& file,
                            std::optional<double> lengthSeconds = std::nullopt);
  CatalogueFolder& AddImage(const std::string& address, const std::string& file, int width = 0, int height = 0);
  CatalogueFolder& AddAtlas(const std::string& address, const std::vector<AtlasSpriteEntry>& sprites,
                            const std::string& sheetFile = {});
  CatalogueFolder& AddFont(const std::string& address, const std::string& file, int size,
                           nlohmann::json properties = nlohmann::json::object());
  CatalogueFolder& AddVideo(const std::string& address, const std::string& file,
                            std::optional<double> lengthSeconds = std::nullopt);
  // Any entry as it is to be written, for what the helpers above do not cover.
  CatalogueFolder& AddEntry(nlohmann::json entry);

  const nlohmann::json& Manifest() const { return _manifest; }
  void WriteManifest() const;
  // Writes the manifest and returns a new catalogue with it loaded (not made current).
  std::shared_ptr<AssetCatalogue> Open() const;

 private:
  CatalogueFolder(std::filesystem::path root, bool removeWhenDone);

  std::filesystem::path _root;
  bool _removeWhenDone;
  nlohmann::json _manifest;
};

}  // namespace engine
