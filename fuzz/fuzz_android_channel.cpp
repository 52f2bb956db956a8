// Fuzzes the Android notification scheduler's stored state as its Java side answers it (a channel the
// system keeps, as JSON): an answer is a channel with an id, no channel, or refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/android/NotificationChannelAnswer.h"

namespace {

constexpr const char* TARGET = "fuzz_android_channel";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const auto channel = android::ParseChannelAnswer(answer, problem);
  if (channel) {
    Check(!channel->Id.empty() && problem.empty(), TARGET, "a channel without an id, or with a problem");
  } else {
    Check(answer.empty() == problem.empty(), TARGET, "a refused answer without a reason, or the empty one with one");
  }
  return 0;
}
