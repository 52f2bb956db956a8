#pragma once
// Recycled memory for the tween engine's small, short-lived blocks (cores, their statuses, sequence
// timelines). A fired shot makes and drops several tweens per frame; taking their blocks from free lists
// keeps a warm frame off the heap. Internal to engine/tween.
//
// Blocks are grouped by size class and never given back to the heap: the lists only hold what the busiest
// moment needed. A block is reused only once the shared_ptr control block in it is gone, that is once no
// handle refers to the tween any more, so a stale handle can never reach a tween that took its place.

#include <cstddef>
#include <memory>
#include <new>

namespace engine::detail {

class TweenPool {
 public:
  static constexpr std::size_t GRANULE = 64;
  static constexpr std::size_t CLASSES = 8;  // blocks up to 512 bytes are recycled; bigger go to the heap

  static void* Allocate(std::size_t bytes);
  static void Deallocate(void* block, std::size_t bytes) noexcept;
  // Blocks waiting in the free lists, for tests.
  static std::size_t FreeBlocks();
};

// An allocator for std::allocate_shared that takes its single blocks from TweenPool.
template <typename T>
struct TweenPoolAllocator {
  using value_type = T;
  TweenPoolAllocator() = default;
  template <typename U>
  TweenPoolAllocator(const TweenPoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t), "the pool hands out max-aligned blocks only");
    return static_cast<T*>(TweenPool::Allocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept { TweenPool::Deallocate(block, count * sizeof(T)); }

  template <typename U>
  friend bool operator==(const TweenPoolAllocator&, const TweenPoolAllocator<U>&) noexcept {
    return true;
  }
};

template <typename T, typename... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(TweenPoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine::detail
