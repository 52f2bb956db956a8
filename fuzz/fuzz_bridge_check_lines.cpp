// Fuzzes the bridge checker's call lines: each line either makes exactly one bridge call and answers it,
// or is refused with a reason and makes none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/RecordingBridge.h"
#include "tools/bridge_check/CallDispatcher.h"

namespace {

constexpr const char* TARGET = "fuzz_bridge_check_lines";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  // Built anew for each input, so no recorded calls carry over from an earlier one.
  testsupport::RecordingBridge bridge;
  tools::CallDispatcher dispatcher(bridge);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // For "a\n\nb" the loop yields "a", an empty line and "b". A final newline leaves rest empty
    // and adds no further line; without a newline, end is npos and the whole remainder is the
    // line.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

    // The bridge keeps the calls of all lines so far, so only the difference belongs to this line.
    const std::size_t callsBefore = bridge.calls.size();
    const tools::DispatchResult result = dispatcher.Dispatch(line);
    const std::size_t made = bridge.calls.size() - callsBefore;
    // Three outcomes are told apart: an error, an output, or neither for a blank line.
    if (!result.error.empty()) {
      Check(!result.output && made == 0, TARGET, "a refused line made a call or answered");
    } else if (result.output) {
      Check(made == 1, TARGET, "an answered line made " + std::to_string(made) + " calls");
      (void)result.output->dump();
    } else {
      Check(made == 0, TARGET, "a blank line made a call");
    }
  }
  return 0;
}
