#pragma once
// Heap allocations made by this process so far, counted by the replacement operator new that
// MediaBench.cpp defines for the whole bench program (there must be only one).

#include <cstdint>

namespace benchsupport {

std::uint64_t AllocationCount();

}  // namespace benchsupport
