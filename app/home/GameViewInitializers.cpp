/*
 * Keeps one opening step per mode in a map that belongs to the current engine, so another engine
 * has its own steps.
 */
#include "app/home/GameViewInitializers.h"

#include <map>
#include <utility>

#include "engine/loop/Engine.h"

namespace quelmar {
namespace {

struct StepTable {
  std::map<ModeType, GameViewInitializers::Initializer> steps;
};

std::map<ModeType, GameViewInitializers::Initializer>& Steps() {
  return engine::Engine::Current().Subsystem<StepTable>().steps;
}

}  // namespace

void GameViewInitializers::Register(ModeType mode, Initializer initializer) {
  if (!initializer) {
    Steps().erase(mode);
    return;
  }
  Steps()[mode] = std::move(initializer);
}

// Map nodes stay put, so the pointer survives changes to other modes but dies when this mode's
// step is removed.
const GameViewInitializers::Initializer* GameViewInitializers::Find(ModeType mode) {
  auto found = Steps().find(mode);
  return found == Steps().end() ? nullptr : &found->second;
}

}  // namespace quelmar
