#include "engine/tween/TweenPool.h"

#include <array>
#include <mutex>

namespace engine::detail {
namespace {

struct FreeBlock {
  FreeBlock* next;
};

// Plain globals (no destructor runs at exit), so tweens let go by other statics during shutdown still
// find their lists; what is left in them stays reachable until the process ends.
std::mutex poolMutex;
std::array<FreeBlock*, TweenPool::CLASSES> freeLists{};
std::size_t freeCount = 0;

std::size_t ClassOf(std::size_t bytes) { return (bytes + TweenPool::GRANULE - 1) / TweenPool::GRANULE - 1; }

}  // namespace

void* TweenPool::Allocate(std::size_t bytes) {
  const std::size_t sizeClass = ClassOf(bytes);
  if (bytes == 0 || sizeClass >= CLASSES) return ::operator new(bytes);
  {
    std::lock_guard lock(poolMutex);
    if (FreeBlock* block = freeLists[sizeClass]) {
      freeLists[sizeClass] = block->next;
      --freeCount;
      return block;
    }
  }
  return ::operator new((sizeClass + 1) * GRANULE);
}

void TweenPool::Deallocate(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  const std::size_t sizeClass = ClassOf(bytes);
  if (bytes == 0 || sizeClass >= CLASSES) {
    ::operator delete(block);
    return;
  }
  std::lock_guard lock(poolMutex);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = freeLists[sizeClass];
  freeLists[sizeClass] = freed;
  ++freeCount;
}

std::size_t TweenPool::FreeBlocks() {
  std::lock_guard lock(poolMutex);
  return freeCount;
}

}  // namespace engine::detail
