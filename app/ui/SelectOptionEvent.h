#pragma once
// A tapped option row tells its dropdown which option it stands for; carried on the dropdown's own
// event router, so two dropdowns on one screen never hear each other's rows.

#include <cstdint>

namespace quelmar {

struct SelectOptionEvent {
  std::int32_t Index = 0;
};

}  // namespace quelmar
