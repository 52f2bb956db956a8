#include "app/home/GameViewInitializers.h"

#include <map>
#include <utility>

namespace quelmar {
namespace {

std::map<ModeType, GameViewInitializers::Initializer>& Steps() {
  static std::map<ModeType, GameViewInitializers::Initializer> steps;
  return steps;
}

}  // namespace

void GameViewInitializers::Register(ModeType mode, Initializer initializer) {
  if (!initializer) {
    Steps().erase(mode);
    return;
  }
  Steps()[mode] = std::move(initializer);
}

const GameViewInitializers::Initializer* GameViewInitializers::Find(ModeType mode) {
  auto found = Steps().find(mode);
  return found == Steps().end() ? nullptr : &found->second;
}

void GameViewInitializers::ResetForTests() { Steps().clear(); }

}  // namespace quelmar
