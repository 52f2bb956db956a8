// Fuzzes the simulated native library's remote configuration files (--remote-config and the defaults), as
// text in memory: a file is applied whole or not at all, and a refused one leaves the configuration as
// it was.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* TARGET = "fuzz_remote_config";
constexpr const char* DEFAULTS = R"({"inter_welcome": true, "native_home": 1, "time_reload_collapse_native": 0})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  const bool asDefaults = size > 0 && (data[0] & 1) != 0;
  const std::string text = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
  engine::Engine engine;
  auto library = quelmar::SimulatedNativeLibrary::Create(engine);
  Check(library->LoadRemoteConfigDefaultsText(DEFAULTS, "defaults.json").empty(), TARGET,
        "the seed defaults were refused");

  // The files' text, in memory: reading the file itself is one stream read.
  const std::string path = "input.json";
  const std::string error = asDefaults ? library->LoadRemoteConfigDefaultsText(text, path)
                                       : library->LoadRemoteConfigOverridesText(text, path);
  if (!error.empty()) {
    Check(library->GetRemoteConfigBoolValue("inter_welcome"), TARGET, "a refused file changed inter_welcome");
    Check(library->GetRemoteConfigIntValue("native_home") == 1, TARGET, "a refused file changed native_home");
    Check(error.find(path) != std::string::npos, TARGET, "the error does not name the file: " + error);
  }
  // Whatever was applied answers as the bridge's types.
  (void)library->GetRemoteConfigIntValue("native_home");
  (void)library->GetRemoteConfigBoolValue("inter_welcome");
  return 0;
}
