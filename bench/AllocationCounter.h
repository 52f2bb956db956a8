#pragma once
// Counts heap allocations made through operator new in this program, so a benchmark can say how many an
// operation makes (a warm pool get should make none).

#include <cstdint>

namespace bench {

// Allocations since the program started.
std::uint64_t AllocationCount();

}  // namespace bench
