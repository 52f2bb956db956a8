#include "app/home/ClickSound.h"

#include <exception>
#include <utility>

#include "app/assets/AddressableLoader.h"
#include "engine/media/SoundManager.h"

namespace quelmar {

void ClickSound::Load(const engine::AssetReference& clip) {
  if (!clip.IsSet() || _loadStarted) return;
  _loadStarted = true;
  // Left to run on its own: the tile may go before the load completes, and the load then finds no slot.
  LoadInto(clip, _slot).Forget();
}

void ClickSound::Play() const {
  if (_slot->clip) engine::SoundManager::Instance().PlayOneShot(_slot->clip, 1.0f, nullptr, engine::SoundGroup::UI);
}

engine::Task<void> ClickSound::LoadInto(engine::AssetReference clip, std::weak_ptr<Slot> slot) {
  std::shared_ptr<engine::SoundClip> loaded;
  try {
    loaded = co_await AddressableLoader::LoadAssetAsync<engine::SoundClip>(std::move(clip), AssetGroup::UI_Common);
  } catch (const std::exception&) {
    // The loader has logged the failure; a tile without its click sound still works.
    co_return;
  }
  if (auto owner = slot.lock()) owner->clip = std::move(loaded);
}

}  // namespace quelmar
