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
  engine::Signal<>* pointerUp = nullptr;
  if (auto* button = GetComponent<engine::Button>()) {
    pointerUp = &button->onPointerUp;
  } else if (auto* toggle = GetComponent<engine::Toggle>()) {
    pointerUp = &toggle->onPointerUp;
  }
  if (pointerUp == nullptr) return;
  LoadInto(sound, _clip).Forget();
  std::weak_ptr<ButtonClickSound> self = WeakSelf<ButtonClickSound>();
  _pointerUp = pointerUp->Subscribe([self] {
    if (auto owner = self.lock()) owner->Play();
  });
}

void ButtonClickSound::OnDestroyed() { _pointerUp.Dispose(); }

void ButtonClickSound::Play() const {
  if (_clip->clip) engine::SoundManager::Instance().PlayOneShot(_clip->clip, 1.0f, nullptr, engine::SoundGroup::UI);
}

engine::Task<void> ButtonClickSound::LoadInto(engine::AssetReference clip, std::weak_ptr<Slot> slot) {
  std::shared_ptr<engine::SoundClip> loaded;
  try {
    loaded = co_await AddressableLoader::LoadAssetAsync<engine::SoundClip>(std::move(clip), AssetGroup::UI_Common);
  } catch (const std::exception&) {
    // The loader has logged the failure; the button still works, silently.
    co_return;
  }
  if (auto owner = slot.lock()) owner->clip = std::move(loaded);
}

}  // namespace quelmar
