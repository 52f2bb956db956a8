#pragma once
// Event-router message: the user picked a gun screen background in the background list.

#include <cstdint>

namespace quelmar {

struct SelectBackground {
  std::int32_t BackgroundId = 0;
};

}  // namespace quelmar
