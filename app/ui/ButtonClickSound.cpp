/*
 * Starts loading the clip and subscribes to the control in the same step, so taps can come before
 * the clip does. Play therefore checks _clip each time, which also covers a failed load.
 */
#include "app/ui/ButtonClickSound.h"

#include <exception>
#include <utility>

#include "app/assets/AddressableLoader.h"
#include "engine/media/SoundManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace quelmar {

void ButtonClickSound::OnCreated() {
  if (!playClickSound || !sound.IsSet()) return;
  engine::SignalSink<>* pointerUp = nullptr;
  // A button takes precedence; the toggle is looked up only when there is no button.
  if (auto* button = GetComponent<engine::Button>()) {
    pointerUp = &button->onPointerUp;
  } else if (auto* toggle = GetComponent<engine::Toggle>()) {
    pointerUp = &toggle->onPointerUp;
  }
  if (pointerUp == nullptr) return;
  Load(sound).Then(Scope().Token(), [this](std::shared_ptr<engine::SoundClip> clip) { _clip = std::move(clip); });
  // The subscription is this component's own and ends with it.
  _pointerUp = pointerUp->Subscribe([this] { Play(); });
}

void ButtonClickSound::OnDestroyed() { _pointerUp.Dispose(); }

void ButtonClickSound::Play() const {
  if (_clip) engine::SoundManager::Instance().PlayOneShot(_clip, 1.0f, nullptr, engine::SoundGroup::UI);
}

// Turns a failed load into a null clip, so the continuation in OnCreated needs no error path of
// its own.
engine::Task<std::shared_ptr<engine::SoundClip>> ButtonClickSound::Load(engine::AssetReference clip) {
  try {
    co_return co_await AddressableLoader::LoadAssetAsync<engine::SoundClip>(std::move(clip), AssetGroup::UI_Common);
  } catch (const std::exception&) {
    // The loader has logged the failure; the button still works, silently.
    co_return nullptr;
  }
}

}  // namespace quelmar
