#include "engine/scene/SceneTreeVersion.h"

#include "engine/loop/Engine.h"

namespace engine {

// Engine ids are unique in the process; 2^32 changes of one tree would take years of frames.
SceneTreeVersion::SceneTreeVersion(Engine& engine) : _version((engine.Id() << 32) + 1) {}

std::uint64_t SceneTreeVersion::Current() {
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? engine->Subsystem<SceneTreeVersion>()._version : 0;
}

void SceneTreeVersion::Bump() {
  if (Engine* engine = Engine::TryCurrent()) ++engine->Subsystem<SceneTreeVersion>()._version;
}

}  // namespace engine
