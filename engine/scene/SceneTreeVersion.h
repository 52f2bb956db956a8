#pragma once
// A counter that moves whenever the scene tree's shape changes: an object is created, moved, destroyed or
// taken out, a component is added or destroyed. Retained structures over the tree (the UI draw list)
// compare it to know when to rebuild; everything else they read from the objects each frame.

#include <cstdint>

namespace engine {

class SceneTreeVersion {
 public:
  static std::uint64_t Current() { return _version; }
  static void Bump() { ++_version; }

 private:
  static inline std::uint64_t _version = 1;
};

}  // namespace engine
