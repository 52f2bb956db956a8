// Fuzzes the preferences file: whatever it holds, the store opens, keeps what it can, and what it saves
// reads back as the same preferences (saving the reloaded store gives the same file).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PreferencesStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* TARGET = "fuzz_preferences";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  const auto directory = fuzzsupport::ScratchDirectory(TARGET);
  fuzzsupport::Empty(directory);
  const auto file = directory / "preferences.json";
  fuzzsupport::WriteBytes(file, std::string(reinterpret_cast<const char*>(data), size));

  engine::PreferencesStore store(file);
  const bool saved = store.Save();
  Check(saved, TARGET, "the loaded preferences could not be saved");
  const std::string first = fuzzsupport::ReadBytes(file);

  engine::PreferencesStore reloaded(file);
  Check(reloaded.Save(), TARGET, "the reloaded preferences could not be saved");
  Check(fuzzsupport::ReadBytes(file) == first, TARGET, "the saved preferences do not read back the same");
  return 0;
}
