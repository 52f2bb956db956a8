/*
 * Keeps the opening record and two flags, playing and enabled, for derived controllers; the base
 * Play and Stop only flip the playing flag.
 */
#include "app/modes/common/ToyController.h"

namespace quelmar {

void ToyController::Init(const quelmar::SoundConfig& soundConfig) { _soundConfig = soundConfig; }

engine::Task<void> ToyController::Play() {
  _onPlaying = true;
  co_return;
}

void ToyController::SetFlashFxGameobject(engine::SceneObject* obj) {
  // A null object resets the reference to an empty one instead of being dereferenced.
  flashFxGameObject = obj != nullptr ? obj->Weak() : std::weak_ptr<engine::SceneObject>();
}

engine::Task<void> ToyController::Stop() {
  _onPlaying = false;
  co_return;
}

void ToyController::OnEnabled() {
  _active = true;
  OnToyEnabled();
}

void ToyController::OnDisabled() {
  _active = false;
  OnToyDisabled();
}

}  // namespace quelmar
