// quelmar-assetgen: writes the app's asset folder from the asset data.
//   quelmar-assetgen --data content/assets/assets.json --out build/assets [--threads N]

#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/assetgen/Generator.h"

namespace {

// Returns 2 for a bad command line, which scripts can tell apart from EXIT_FAILURE, used when the
// generation itself throws.
int Usage() {
  std::cerr << "usage: quelmar-assetgen --data FILE --out FOLDER [--threads N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  content::generator::GeneratorOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Every option takes a value, so a last argument standing alone, even a known one such as
    // --out, ends in the usage text.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (argument == "--data") {
      options.dataFile = value;
    } else if (argument == "--out") {
      options.outputFolder = value;
    } else if (argument == "--threads") {
      try {
        // stoi throws for text that doesn't start with a number or doesn't fit an int, and both
        // cases count as wrong usage.
        options.threads = std::stoi(value);
      } catch (const std::exception&) {
        return Usage();
      }
    } else {
      return Usage();
    }
  }
  if (options.dataFile.empty() || options.outputFolder.empty()) return Usage();
  try {
    const auto report = content::generator::GenerateAssets(options);
    // Warnings go to the error stream and leave the exit code at success.
    for (const auto& warning : report.warnings) std::cerr << "quelmar-assetgen: warning: " << warning << '\n';
    std::cout << "quelmar-assetgen: " << report.entries << " entries, " << report.files << " files in "
              << options.outputFolder.string() << '\n';
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "quelmar-assetgen: error: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
