#pragma once
// A counter that moves whenever the current engine's scene tree changes shape: an object is created, moved,
// destroyed or taken out, a component is added or destroyed. Retained structures over the tree (the UI draw
// list) compare it to know when to rebuild; everything else they read from the objects each frame. Each
// engine counts from a start of its own, so a version seen under one engine never matches another's.

#include <cstdint>

namespace engine {

class Engine;

class SceneTreeVersion {
 public:
  explicit SceneTreeVersion(Engine& engine);

  // The current engine's version (0 with no engine).
  static std::uint64_t Current();
  static void Bump();

 private:
  std::uint64_t _version;
};

}  // namespace engine
