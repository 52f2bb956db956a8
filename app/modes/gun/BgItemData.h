#pragma once
// One entry of the background list: which gun screen background it is.

#include <cstdint>

namespace quelmar {

struct BgItemData {
  // Zero-based background index, 0..9.
  std::int32_t Index = 0;
};

}  // namespace quelmar
