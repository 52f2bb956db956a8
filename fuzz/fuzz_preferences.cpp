// Fuzzes the preferences file, in memory: whatever it holds, the store takes what it can, and what it
// would save reads back as the same preferences (the reloaded store's text is the same text). The real
// file's writes are fuzzed in fuzz_save_files and tried by the kill test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/PreferencesStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* TARGET = "fuzz_preferences";

// A path that is never written: the stores below only read and write text.
std::filesystem::path NoFile() { return fuzzsupport::ScratchDirectory(TARGET) / "never-written.json"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  engine::PreferencesStore store(NoFile());
  store.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string first = store.Text();

  engine::PreferencesStore reloaded(NoFile());
  const std::string reason = reloaded.ReadText(first);
  Check(reason.empty(), TARGET, "the saved preferences are unreadable: " + reason);
  Check(reloaded.Text() == first, TARGET, "the saved preferences do not read back the same");
  return 0;
}
