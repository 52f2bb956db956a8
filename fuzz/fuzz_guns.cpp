// Fuzzes the guns' data ("guns.json"): whatever it holds, every one of the ten guns comes out with usable
// numbers (a magazine an Auto hold can empty, a reload time within its limits, finite recoil and colour),
// a refused field taking that gun's safe value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/items/GunItems.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* TARGET = "fuzz_guns";

bool Finite(float value) { return std::isfinite(value); }

}  // namespace

// libFuzzer calls this once before the first input, so the log's console output is off for every
// run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

// The whole input is the file's text; no byte is spent on choosing a case. Refused fields do not
// end the run: the guns are checked whatever Parse put in problems, and a failed Check aborts the
// process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using content::GunItemLimits;
  using fuzzsupport::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const auto items = content::GunItems::Parse(text, &problems);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const content::GunItem& item = items[i];
    const std::string which = "gun " + std::to_string(i + 1) + ": ";
    Check(item.magazine >= GunItemLimits::MIN_MAGAZINE, TARGET, which + "a magazine below the least");
    const float interval = content::GunItems::AutoFireIntervalOf(item.kind, item.fireRate);
    // Infinity would pass the comparison with zero, so finiteness is tested too.
    Check(Finite(interval) && interval > 0.0f, TARGET, which + "no usable Auto interval");
    // Thirty rounds 0.1 s apart count as 3 s, which may pass the limit by at most half a second.
    // This product is also the only upper bound put on the magazine here.
    Check(static_cast<float>(item.magazine) * interval <= GunItemLimits::MAX_AUTO_EMPTY_SECONDS + 0.5f, TARGET,
          which + "an Auto hold cannot empty the magazine in time");
    // NaN fails both comparisons, so this needs no Finite call.
    Check(item.reloadSeconds >= GunItemLimits::MIN_RELOAD_SECONDS &&
              item.reloadSeconds <= GunItemLimits::MAX_RELOAD_SECONDS,
          TARGET, which + "a reload time outside its limits");
    // Only finiteness is required of these, so zero or negative values pass.
    Check(Finite(item.recoilPosition.x) && Finite(item.recoilPosition.y) && Finite(item.recoilPosition.z) &&
              Finite(item.recoilRotation.x) && Finite(item.recoilRotation.y) && Finite(item.recoilRotation.z) &&
              Finite(item.punchElasticity) && Finite(item.width) && Finite(item.muzzle.x) && Finite(item.muzzle.y),
          TARGET, which + "a number that is not finite");
    Check(Finite(item.muzzleColor.r) && Finite(item.muzzleColor.g) && Finite(item.muzzleColor.b) &&
              Finite(item.muzzleColor.a),
          TARGET, which + "a colour that is not finite");
    // Names count from 1 while i counts from 0: items[0] must be "Gun 1", whatever the input says.
    Check(item.name == "Gun " + std::to_string(i + 1), TARGET, which + "the template address changed");
  }
  return 0;
}
