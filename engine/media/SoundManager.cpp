#include "engine/media/SoundManager.h"

#include <algorithm>

#include "engine/assets/SoundClip.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {
namespace {

// A clip whose manifest gives no length counts as this long, so headless one-shots still end.
constexpr double DEFAULT_CLIP_SECONDS = 1.0;

}  // namespace

SoundManager& SoundManager::Instance() {
  static SoundManager instance;
  return instance;
}

void SoundManager::SetBackend(std::shared_ptr<ISoundBackend> backend) {
  if (_backend) _backend->StopAll();
  _backend = std::move(backend);
  if (_backend) _backend->SetMasterVolume(_volume);
}

void SoundManager::EnsureAttached() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr || engine->Id() == _attachedEngine) return;
  _attachedEngine = engine->Id();
  _phaseHandler = engine->AddPhaseHandler(FramePhase::Routines,
                                          [this, engine] { Update(engine->GetTime().TimeSinceStart()); });
}

std::int64_t SoundManager::PlayOneShot(const std::shared_ptr<const SoundClip>& clip, float volume,
                                       std::function<void()> onEnd) {
  return Start(clip, false, volume, std::move(onEnd));
}

std::int64_t SoundManager::PlayLoop(const std::shared_ptr<const SoundClip>& clip, float volume) {
  return Start(clip, true, volume, nullptr);
}

std::int64_t SoundManager::Start(const std::shared_ptr<const SoundClip>& clip, bool loop, float volume,
                                 std::function<void()> onEnd) {
  if (!clip) {
    EngineLog::Warning("SoundManager: no clip to play");
    return 0;
  }
  EnsureAttached();
  Engine* engine = Engine::TryCurrent();
  double now = engine != nullptr ? engine->GetTime().TimeSinceStart() : 0.0;
  std::int64_t handle = _nextHandle++;
  Playing playing;
  playing.address = clip->Address();
  playing.loop = loop;
  playing.endTime = now + clip->LengthSeconds().value_or(DEFAULT_CLIP_SECONDS);
  playing.onEnd = std::move(onEnd);
  if (_backend) playing.backendHandle = _backend->Play(clip->FilePath().string(), loop, volume);
  _playing.emplace(handle, std::move(playing));
  _history.push_back({handle, clip->Address(), loop, now});
  return handle;
}

void SoundManager::Stop(std::int64_t handle) {
  auto it = _playing.find(handle);
  if (it == _playing.end()) return;
  if (_backend && it->second.backendHandle != 0) _backend->Stop(it->second.backendHandle);
  _playing.erase(it);
}

bool SoundManager::IsPlaying(std::int64_t handle) const { return _playing.count(handle) != 0; }

void SoundManager::StopAllEffects() {
  if (_backend) _backend->StopAll();
  _playing.clear();
}

void SoundManager::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  if (_backend) _backend->SetMasterVolume(_volume);
}

void SoundManager::Update(double now) {
  std::vector<std::function<void()>> ended;
  for (auto it = _playing.begin(); it != _playing.end();) {
    if (!it->second.loop && now + 1e-9 >= it->second.endTime) {
      if (it->second.onEnd) ended.push_back(std::move(it->second.onEnd));
      it = _playing.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks run after the walk: one may start or stop sounds.
  for (auto& callback : ended) callback();
}

void SoundManager::ResetForTests() {
  StopAllEffects();
  _history.clear();
  _backend.reset();
  _attachedEngine = 0;
  _volume = 1.0f;
}

}  // namespace engine
