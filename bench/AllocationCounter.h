#pragma once
// Counts heap allocations made through operator new in this program, so a benchmark can say how many an
// operation makes (a warm pool get or a shot should make none). AllocationCounter.cpp holds the one
// replacement operator new of the bench program.

#include <cstdint>

namespace bench {

// Allocations since the program started.
std::uint64_t AllocationCount();

}  // namespace bench

// The name the media and mode benches use.
namespace benchsupport = bench;
