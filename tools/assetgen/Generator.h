#pragma once
// Makes the whole asset folder: pictures, atlases, backgrounds, effects, the explosion clip, sounds and
// font materials, and the catalogue manifest listing them. The same data gives the same bytes on
// every run, whatever the number of threads.

#include <filesystem>
#include <string>
#include <vector>

namespace content::generator {

struct GeneratorOptions {
  std::filesystem::path dataFile;
  std::filesystem::path outputFolder;
  int threads = 0;  // 0: one per processor
};

struct GeneratorReport {
  std::size_t entries = 0;
  std::size_t files = 0;
  std::vector<std::string> warnings;  // things left out (a font missing on this machine)
};

// The file the generator leaves in its folder, so that it only ever clears a folder it made itself.
inline constexpr const char* OUTPUT_MARKER = ".quelmar-assetgen";
inline constexpr const char* MANIFEST_FILE = "catalogue.json";

// Throws std::runtime_error when the data is bad, the output folder is not ours, or a file cannot be
// written; the folder is then incomplete and the next run starts it over.
GeneratorReport GenerateAssets(const GeneratorOptions& options);

}  // namespace content::generator
