// Fuzzes the save-file library: a record is loaded and saved back whole, or set aside unread with its
// bytes kept; and no record name, whatever its bytes, reaches outside the data directory.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SaveFileLibrary.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* TARGET = "fuzz_save_files";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  const auto root = fuzzsupport::ScratchDirectory(TARGET);
  fuzzsupport::Empty(root);
  const auto directory = root / "data";
  engine::SaveFileLibrary library(directory);
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  if (size > 0 && data[0] == 'N') {
    // The rest is a record name.
    const std::string name = bytes.substr(1);
    if (library.Save(name, nlohmann::json{{"a", 1}})) {
      Check(std::filesystem::exists(directory / name), TARGET, "a saved record is not where its name says");
      Check((directory / name).parent_path() == directory, TARGET, "a record outside the directory: " + name);
    }
    Check(!std::filesystem::exists(root / "a"), TARGET, "something was written beside the directory");
    return 0;
  }

  fuzzsupport::WriteBytes(directory / "slot.json", bytes);
  const auto record = library.Load("slot.json");
  if (!record) {
    Check(!std::filesystem::exists(directory / "slot.json"), TARGET, "an unusable record was left in place");
    Check(fuzzsupport::ReadBytes(directory / "slot.json.corrupt") == bytes, TARGET, "the set-aside copy differs");
    return 0;
  }
  if (library.Save("slot.json", *record)) {
    const auto again = library.Load("slot.json");
    Check(again.has_value() && *again == *record, TARGET, "a saved record does not read back the same");
  } else {
    // Text that cannot be written as JSON: the old record stays.
    Check(fuzzsupport::ReadBytes(directory / "slot.json") == bytes, TARGET, "a failed save changed the record");
  }
  return 0;
}
