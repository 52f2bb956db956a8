/*
 * Builds an asset folder on disk together with its manifest, and opens it as a catalogue. The Add
 * methods collect entries in one JSON document in memory, while WriteFile and WritePngHeader put
 * files in the folder at once. Nothing reaches the manifest file until WriteManifest, which Open
 * calls before loading. The files that entries name have to be written separately, before Open,
 * since the manifest reader refuses entries whose files do not exist.
 */
#include "engine/assets/CatalogueFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/assets/AssetCatalogue.h"

namespace engine {

CatalogueFolder::CatalogueFolder(std::filesystem::path root) : CatalogueFolder(std::move(root), false) {}

// Starting with an empty "entries" list gives AddEntry an array to append to, and a folder without
// entries still gets a manifest that ReadManifest accepts.
CatalogueFolder::CatalogueFolder(std::filesystem::path root, bool removeWhenDone)
    : _root(std::move(root)), _removeWhenDone(removeWhenDone), _manifest({{"entries", nlohmann::json::array()}}) {
  std::filesystem::create_directories(_root);
}

CatalogueFolder CatalogueFolder::Temporary(std::string_view prefix) {
  // Separates folders made by one process, also when calls come from several threads; the random
  // number helps where a process id is reused and an old folder was left behind.
  static std::atomic<int> counter{0};
  std::random_device random;
  // Test binaries may run in parallel, so the name carries the process id as well.
  auto root = std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(counter++) + "-" + std::to_string(random()));
  return CatalogueFolder(std::move(root), true);
}

CatalogueFolder::CatalogueFolder(CatalogueFolder&& other) noexcept
    : _root(std::move(other._root)), _removeWhenDone(other._removeWhenDone), _manifest(std::move(other._manifest)) {
  // The duty to delete moves with the folder; otherwise the destructor of the moved-from object
  // would attempt a removal as well.
  other._removeWhenDone = false;
}

CatalogueFolder::~CatalogueFolder() {
  if (!_removeWhenDone) return;
  // Taking an error code keeps a failed removal from throwing out of the destructor, which would
  // end the program.
  std::error_code ignored;
  std::filesystem::remove_all(_root, ignored);
}

void CatalogueFolder::WriteFile(const std::filesystem::path& relative, std::string_view bytes) const {
  const auto path = _root / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("Could not write " + path.string());
}

// Writes exactly the 24 bytes ReadPngSize looks at and no image data, so the file has a size to
// read but cannot be decoded as a picture.
void CatalogueFolder::WritePngHeader(const std::filesystem::path& relative, int width, int height) const {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The explicit length is needed because the literal begins with zero bytes, where a plain C
  // string would end.
  bytes += std::string("\0\0\0\x0d", 4);
  bytes += "IHDR";
  for (int value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xff);
  }
  WriteFile(relative, bytes);
}

CatalogueFolder& CatalogueFolder::AddSound(const std::string& address, const std::string& file,
                                           std::optional<double> lengthSeconds) {
  nlohmann::json entry{{"address", address}, {"type", "sound"}, {"file", file}};
  if (lengthSeconds) entry["lengthSeconds"] = *lengthSeconds;
  return AddEntry(std::move(entry));
}

CatalogueFolder& CatalogueFolder::AddImage(const std::string& address, const std::string& file, int width, int height) {
  nlohmann::json entry{{"address", address}, {"type", "image"}, {"file", file}};
  // A size of 0 or less is left out, which OptionalSize reads back as 0, not known; a negative one
  // written out would be refused.
  if (width > 0) entry["width"] = width;
  if (height > 0) entry["height"] = height;
  return AddEntry(std::move(entry));
}

CatalogueFolder& CatalogueFolder::AddAtlas(const std::string& address, const std::vector<AtlasSpriteEntry>& sprites,
                                           const std::string& sheetFile) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& sprite : sprites) {
    nlohmann::json item{{"name", sprite.name}};
    // An empty name is left out rather than written, because RequireFile refuses an empty "file"
    // and the atlas would be dropped.
    if (!sprite.file.empty()) item["file"] = sprite.file;
    if (sprite.rect) item["rect"] = {sprite.rect->x, sprite.rect->y, sprite.rect->width, sprite.rect->height};
    list.push_back(std::move(item));
  }
  nlohmann::json entry{{"address", address}, {"type", "atlas"}, {"sprites", std::move(list)}};
  if (!sheetFile.empty()) entry["file"] = sheetFile;
  return AddEntry(std::move(entry));
}

CatalogueFolder& CatalogueFolder::AddFont(const std::string& address, const std::string& file, int size,
                                          nlohmann::json properties) {
  return AddEntry(
      {{"address", address}, {"type", "font"}, {"file", file}, {"size", size}, {"properties", std::move(properties)}});
}

CatalogueFolder& CatalogueFolder::AddVideo(const std::string& address, const std::string& file,
                                           std::optional<double> lengthSeconds) {
  nlohmann::json entry{{"address", address}, {"type", "video"}, {"file", file}};
  if (lengthSeconds) entry["lengthSeconds"] = *lengthSeconds;
  return AddEntry(std::move(entry));
}

// Takes the entry as it is, without checks, so a malformed or duplicate one comes to light only
// when the manifest is read.
CatalogueFolder& CatalogueFolder::AddEntry(nlohmann::json entry) {
  _manifest["entries"].push_back(std::move(entry));
  return *this;
}

void CatalogueFolder::WriteManifest() const {
  WriteFile(std::string(AssetCatalogue::MANIFEST_FILE_NAME), _manifest.dump(2));
}

// Each call rewrites the manifest and makes a new catalogue, so entries added since the last call
// are included. A folder from Temporary must outlive the use of its catalogue, as its destructor
// deletes the files.
std::shared_ptr<AssetCatalogue> CatalogueFolder::Open() const {
  WriteManifest();
  auto catalogue = std::make_shared<AssetCatalogue>();
  catalogue->LoadManifest(_root);
  return catalogue;
}

}  // namespace engine
