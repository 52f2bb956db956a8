#pragma once
// Counts heap allocations made through operator new in this program, so a benchmark can say how many an
// operation makes (a warm pool get, a shot or a tick should make none). The one replacement operator new
// of the bench program is in AllocationCounter.cpp.

#include <cstdint>

namespace bench {

// Allocations since the program started.
std::uint64_t AllocationCount();

}  // namespace bench

namespace benchsupport {
using bench::AllocationCount;
}  // namespace benchsupport
