/*
 * Keeps a list of the sounds in play, timed on game time, and passes starts, stops and volumes on
 * to a backend when one is set. One-shots and loops go through Start, which lists the sound and
 * announces it at once; a follow-on play is listed as queued and announced by Update when it falls
 * due. Update, run in the engine's Routines phase, decides from this clock, not from the backend,
 * when a one-shot has ended. Handles count up from 1 and are not reused, so 0 can mean that
 * nothing was started.
 */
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

// The enum's order is the index into _groupVolumes, which has three slots: a new group needs a
// slot there too.
constexpr std::size_t GroupIndex(SoundGroup group) { return static_cast<std::size_t>(group); }

// The finite test comes first because std::clamp passes NaN through. NaN and both infinities
// become 0, while 1.5 becomes 1.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

SoundManager& SoundManager::Instance() { return Engine::Current().Subsystem<SoundManager>(); }

SoundManager::SoundManager(Engine& engine) : _engine(engine) {
  _playing.reserve(64);
  _ended.reserve(16);
  _due.reserve(4);
  _listeners.reserve(4);
  // The handler captures this, so the destructor has to remove it before the members go.
  _phaseHandler = _engine.AddPhaseHandler(FramePhase::Routines, [this] { Update(_engine.GetTime().TimeSinceStart()); });
}

SoundManager::~SoundManager() {
  _engine.RemovePhaseHandler(_phaseHandler);
  if (_backend) _backend->StopAll();
}

// The iterator holds only until _playing next grows or shrinks. Handle 0 matches no entry.
std::vector<SoundManager::Playing>::iterator SoundManager::Find(std::int64_t handle) {
  return std::find_if(_playing.begin(), _playing.end(),
                      [&](const Playing& playing) { return playing.handle == handle; });
}

void SoundManager::SetBackend(std::shared_ptr<ISoundBackend> backend) {
  if (_backend) _backend->StopAll();
  _backend = std::move(backend);
  if (!_backend) return;
  // Volumes are kept here even without a backend, so a new one is brought up to the values set
  // before it came.
  _backend->SetMasterVolume(_volume);
  for (SoundGroup group : {SoundGroup::Effects, SoundGroup::Music, SoundGroup::UI}) {
    _backend->SetGroupVolume(group, GroupVolume(group));
  }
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
  double now = _engine.GetTime().TimeSinceStart();
  volume = Clamp01(volume);
  std::int64_t handle = _nextHandle++;
  Playing& playing = _playing.emplace_back();
  playing.handle = handle;
  playing.loop = loop;
  playing.group = group;
  playing.startTime = now;
  // A 2.5 second clip started at 10 ends at 12.5, one without a length at 11. Loops get an end
  // time too, but Update ignores it.
  playing.endTime = now + clip->LengthSeconds().value_or(DEFAULT_CLIP_SECONDS);
  playing.onEnd = std::move(onEnd);
  // native(): the path's own string, not a copy.
  if (_backend) playing.backendHandle = _backend->PlayInGroup(clip->FilePath().native(), loop, volume, group);
  // The sound is already listed, so a listener that asks IsPlaying gets true. The local handle is
  // used from here on, since a listener that starts or stops sounds can leave the reference into
  // _playing dangling.
  Announce(handle, *clip, loop, now, group, volume);
  return handle;
}

std::int64_t SoundManager::PlayOneShotAfter(std::int64_t previous, const std::shared_ptr<const SoundClip>& clip,
                                            double startOffsetSeconds, float volume, std::function<void()> onStart,
                                            std::function<void()> onEnd, SoundGroup group) {
  auto before = Find(previous);
  if (!clip || before == _playing.end() || !std::isfinite(startOffsetSeconds)) return 0;
  // A start already past is taken as now, in the backend too.
  const double now = _engine.GetTime().TimeSinceStart();
  // With the previous start at 10 and an offset of 2, the new start is 12. If it is already 12.5,
  // the start becomes 12.5 and the backend is given an offset of 2.5, so both keep the same time.
  const double startTime = std::max(before->startTime + startOffsetSeconds, now);
  std::int64_t backendHandle = 0;
  volume = Clamp01(volume);
  if (_backend) {
    if (before->backendHandle == 0) return 0;
    backendHandle = _backend->PlayAfter(before->backendHandle, clip->FilePath().native(), startTime - before->startTime,
                                        volume, group);
    // The backend is asked before anything is listed, so a refusal leaves no entry behind and uses
    // up no handle.
    if (backendHandle == 0) return 0;
  }
  // Adding an entry may move the whole list and invalidate `before`; everything needed from it has
  // been read by now.
  Playing& playing = _playing.emplace_back();
  playing.handle = _nextHandle++;
  playing.group = group;
  playing.startTime = startTime;
  playing.endTime = startTime + clip->LengthSeconds().value_or(DEFAULT_CLIP_SECONDS);
  playing.backendHandle = backendHandle;
  playing.onEnd = std::move(onEnd);
  playing.queued = true;
  playing.volume = volume;
  playing.clip = clip;
  playing.onStart = std::move(onStart);
  return playing.handle;
}

void SoundManager::Announce(std::int64_t handle, const SoundClip& clip, bool loop, double startTime, SoundGroup group,
                            float volume) {
  // The slot may still hold an older sound, so every field has to be written.
  PlayedSound& played = _history.Next();
  played.handle = handle;
  played.address = clip.Address();
  played.loop = loop;
  played.startTime = startTime;
  played.group = group;
  played.volume = volume;
  // By index, up to the listeners there are now: a listener may add or remove listeners.
  ++_notifying;
  for (std::size_t i = 0, count = _listeners.size(); i < count; ++i) {
    if (_listeners[i].second) _listeners[i].second(played);
  }
  // A listener may start a sound and so nest another Announce. Only the outermost one drops
  // emptied slots, because erasing earlier would shift the indices an outer loop is still walking.
  if (--_notifying == 0) {
    std::erase_if(_listeners, [](const auto& entry) { return !entry.second; });
  }
}

// An unknown or already ended handle does nothing. The end callback is dropped with the entry,
// unrun.
void SoundManager::Stop(std::int64_t handle) {
  auto it = Find(handle);
  if (it == _playing.end()) return;
  if (_backend && it->backendHandle != 0) _backend->Stop(it->backendHandle);
  _playing.erase(it);
}

bool SoundManager::IsPlaying(std::int64_t handle) const {
  return std::any_of(_playing.begin(), _playing.end(),
                     [&](const Playing& playing) { return playing.handle == handle; });
}

void SoundManager::StopAllEffects() {
  // The predicate also stops the sound in the backend, as its backend handle is lost once the
  // entry goes. Queued effects are cancelled as well.
  std::erase_if(_playing, [&](const Playing& playing) {
    if (playing.group != SoundGroup::Effects) return false;
    if (_backend && playing.backendHandle != 0) _backend->Stop(playing.backendHandle);
    return true;
  });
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

std::function<void()> SoundManager::Preload(const SoundClip& clip) {
  if (!_backend) return nullptr;
  // The release function keeps its own copy of the path, so it does not depend on the clip still
  // being there.
  std::string file = clip.FilePath().string();
  _backend->Preload(file);
  return [backend = std::weak_ptr<ISoundBackend>(_backend), file] {
    if (auto alive = backend.lock()) alive->Release(file);
  };
}

int SoundManager::AddListener(Listener listener) {
  int id = _nextListener++;
  _listeners.emplace_back(id, std::move(listener));
  return id;
}

void SoundManager::RemoveListener(int id) {
  for (auto& [listenerId, listener] : _listeners) {
    if (listenerId == id) listener = nullptr;
  }
  // During a notification the emptied slot stays, and the outermost Announce removes it.
  if (_notifying == 0) std::erase_if(_listeners, [](const auto& entry) { return !entry.second; });
}

void SoundManager::Update(double now) {
  // Queued starts first: the play that takes over is current before the one it follows ends. Their
  // callbacks wait in a kept list, as the ends' do, and run after the walk: one may queue the next play.
  std::vector<std::function<void()>> due = std::move(_due);
  due.clear();
  for (std::size_t i = 0; i < _playing.size(); ++i) {
    Playing& playing = _playing[i];
    // The small tolerance makes up for rounding in summed frame times: a start at 12 counts as due
    // at 11.9999999999 instead of waiting another frame.
    if (!playing.queued || now + 1e-9 < playing.startTime) continue;
    playing.queued = false;
    auto clip = std::move(playing.clip);
    if (playing.onStart) due.push_back(std::move(playing.onStart));
    // Listeners are told the scheduled start, not the time of this frame, and hear of it before
    // onStart runs.
    Announce(playing.handle, *clip, false, playing.startTime, playing.group, playing.volume);
  }
  for (auto& callback : due) callback();
  due.clear();
  // The buffer goes back for the next frame, unless a nested Update left a larger one.
  if (due.capacity() >= _due.capacity()) _due = std::move(due);

  // The end callbacks wait in a kept list, so ending sounds allocates nothing; taken out while they run,
  // in case one of them ends up here again.
  std::vector<std::function<void()>> ended = std::move(_ended);
  ended.clear();
  // A queued sound can start and end in one call: due at 12 with a length of 0.1, it does both
  // when the frame comes at 12.2, and onStart still runs before onEnd.
  std::erase_if(_playing, [&](Playing& playing) {
    if (playing.loop || now + 1e-9 < playing.endTime) return false;
    if (playing.onEnd) ended.push_back(std::move(playing.onEnd));
    return true;
  });
  // Callbacks run after the walk: one may start or stop sounds.
  for (auto& callback : ended) callback();
  ended.clear();
  if (ended.capacity() >= _ended.capacity()) _ended = std::move(ended);
}

}  // namespace engine
