#include "engine/media/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/SoundClip.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {
namespace {

// A clip whose manifest gives no length counts as this long, so headless one-shots still end.
constexpr double DEFAULT_CLIP_SECONDS = 1.0;

constexpr std::size_t GroupIndex(SoundGroup group) { return static_cast<std::size_t>(group); }

float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

SoundManager& SoundManager::Instance() {
  static SoundManager instance;
  return instance;
}

void SoundManager::SetBackend(std::shared_ptr<ISoundBackend> backend) {
  if (_backend) _backend->StopAll();
  _backend = std::move(backend);
  if (!_backend) return;
  _backend->SetMasterVolume(_volume);
  for (SoundGroup group : {SoundGroup::Effects, SoundGroup::Music, SoundGroup::UI}) {
    _backend->SetGroupVolume(group, GroupVolume(group));
  }
}

void SoundManager::EnsureAttached() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr || engine->Id() == _attachedEngine) return;
  _attachedEngine = engine->Id();
  _phaseHandler = engine->AddPhaseHandler(FramePhase::Routines,
                                          [this, engine] { Update(engine->GetTime().TimeSinceStart()); });
}

std::int64_t SoundManager::PlayOneShot(const std::shared_ptr<const SoundClip>& clip, float volume,
                                       std::function<void()> onEnd, SoundGroup group) {
  return Start(clip, false, volume, std::move(onEnd), group);
}

std::int64_t SoundManager::PlayLoop(const std::shared_ptr<const SoundClip>& clip, float volume, SoundGroup group) {
  return Start(clip, true, volume, nullptr, group);
}

std::int64_t SoundManager::Start(const std::shared_ptr<const SoundClip>& clip, bool loop, float volume,
                                 std::function<void()> onEnd, SoundGroup group) {
  if (!clip) {
    EngineLog::Warning("SoundManager: no clip to play");
    return 0;
  }
  EnsureAttached();
  Engine* engine = Engine::TryCurrent();
  double now = engine != nullptr ? engine->GetTime().TimeSinceStart() : 0.0;
  volume = Clamp01(volume);
  std::int64_t handle = _nextHandle++;
  Playing playing;
  playing.address = clip->Address();
  playing.loop = loop;
  playing.group = group;
  playing.endTime = now + clip->LengthSeconds().value_or(DEFAULT_CLIP_SECONDS);
  playing.onEnd = std::move(onEnd);
  if (_backend) playing.backendHandle = _backend->PlayInGroup(clip->FilePath().string(), loop, volume, group);
  _playing.emplace(handle, std::move(playing));
  PlayedSound played{handle, clip->Address(), loop, now, group, volume};
  _history.push_back(played);
  if (_history.size() > HISTORY_LIMIT) _history.pop_front();
  // Copy: a listener may add or remove listeners.
  auto listeners = _listeners;
  for (auto& [id, listener] : listeners) listener(played);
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
  for (auto it = _playing.begin(); it != _playing.end();) {
    if (it->second.group != SoundGroup::Effects) {
      ++it;
      continue;
    }
    if (_backend && it->second.backendHandle != 0) _backend->Stop(it->second.backendHandle);
    it = _playing.erase(it);
  }
}

void SoundManager::StopAll() {
  if (_backend) _backend->StopAll();
  _playing.clear();
}

void SoundManager::SetVolume(float volume) {
  _volume = Clamp01(volume);
  if (_backend) _backend->SetMasterVolume(_volume);
}

void SoundManager::SetGroupVolume(SoundGroup group, float volume) {
  _groupVolumes[GroupIndex(group)] = Clamp01(volume);
  if (_backend) _backend->SetGroupVolume(group, _groupVolumes[GroupIndex(group)]);
}

float SoundManager::GroupVolume(SoundGroup group) const { return _groupVolumes[GroupIndex(group)]; }

void SoundManager::Preload(const SoundClip& clip) {
  if (_backend) _backend->Preload(clip.FilePath().string());
}

void SoundManager::Release(const SoundClip& clip) {
  if (_backend) _backend->Release(clip.FilePath().string());
}

int SoundManager::AddListener(Listener listener) {
  int id = _nextListener++;
  _listeners.emplace(id, std::move(listener));
  return id;
}

void SoundManager::RemoveListener(int id) { _listeners.erase(id); }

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
  StopAll();
  _history.clear();
  _listeners.clear();
  _backend.reset();
  _attachedEngine = 0;
  _volume = 1.0f;
  for (float& groupVolume : _groupVolumes) groupVolume = 1.0f;
}

}  // namespace engine
