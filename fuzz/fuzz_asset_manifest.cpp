// Fuzzes the asset folder's manifest ("catalogue.json"): whatever it holds, every entry that is kept
// names files inside the asset folder that exist, a bad entry is reported by itself, and the catalogue
// takes the same manifest without failing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* TARGET = "fuzz_asset_manifest";

// An asset folder with a few files, and beside it a file that entries must never reach.
std::filesystem::path AssetFolder() {
  static const std::filesystem::path folder = [] {
    const auto root = fuzzsupport::ScratchDirectory(TARGET);
    const auto assets = root / "assets";
    std::filesystem::create_directories(assets / "fonts");
    std::filesystem::create_directories(assets / "sounds");
    fuzzsupport::WriteBytes(assets / "a.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x04\0\0\0\x04", 24));
    fuzzsupport::WriteBytes(assets / "fonts" / "f.ttf", "font");
    fuzzsupport::WriteBytes(assets / "sounds" / "s.wav", "RIFF");
    fuzzsupport::WriteBytes(root / "secret.png", "outside");
    std::error_code ignored;
    std::filesystem::create_symlink(root / "secret.png", assets / "link.png", ignored);
    return std::filesystem::canonical(assets);
  }();
  return folder;
}

bool Inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
  auto relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  const auto folder = AssetFolder();
  fuzzsupport::WriteBytes(folder / "catalogue.json", std::string(reinterpret_cast<const char*>(data), size));

  const engine::detail::ParsedManifest parsed = engine::detail::ReadManifest(folder);
  Check(parsed.entries.size() == parsed.indices.size(), TARGET, "entries and their positions disagree");
  for (const auto& entry : parsed.entries) {
    Check(!entry->address.empty(), TARGET, "an entry kept without an address");
    if (entry->file) {
      Check(Inside(folder, entry->file->path), TARGET, "a file outside the folder: " + entry->file->path.string());
      Check(std::filesystem::is_regular_file(entry->file->path), TARGET, "a missing file was kept");
    }
    for (const auto& sprite : entry->sprites) {
      Check(Inside(folder, sprite.file.path), TARGET, "a sprite outside the folder: " + sprite.file.path.string());
    }
  }
  for (const auto& problem : parsed.report.problems) (void)problem.Describe();

  engine::AssetCatalogue catalogue;
  const engine::ManifestReport report = catalogue.LoadManifest(folder);
  Check(report.read == parsed.report.read, TARGET, "the catalogue read the manifest differently");
  for (const std::string& address : catalogue.Addresses()) {
    Check(catalogue.Contains(address), TARGET, "an address listed but not contained");
  }
  return 0;
}
