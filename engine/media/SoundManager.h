#pragma once
// Plays sound clips: once or looping, with an end callback for one-shots, stop by handle, ask whether a
// handle plays, stop every effect, master and group volumes. Without a backend (headless, tests) it keeps
// the same bookkeeping on game time: a one-shot "plays" for its clip's length and then ends, calling
// back. Every start reaches the listeners (traces, tests) and a short recent history. Once warmed up, a
// start allocates nothing here (a one-shot's end callback is the caller's to keep small). One per engine
// (Instance() is the current engine's), ending one-shots in that engine's routines phase.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/media/ISoundBackend.h"
#include "engine/media/SoundGroup.h"
#include "engine/media/SoundHistory.h"

namespace engine {

class Engine;
class SoundClip;

class SoundManager {
 public:
  // How many recent starts History() keeps; older ones are dropped.
  static constexpr std::size_t HISTORY_LIMIT = 256;

  // The current engine's sound manager.
  static SoundManager& Instance();

  explicit SoundManager(Engine& engine);
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  void SetBackend(std::shared_ptr<ISoundBackend> backend);

  // Returns a handle (> 0), or 0 for a missing clip. `onEnd` runs once when a one-shot ends by itself
  // (not when stopped). The sound starts now, in this frame, in the backend too.
  std::int64_t PlayOneShot(const std::shared_ptr<const SoundClip>& clip, float volume = 1.0f,
                           std::function<void()> onEnd = nullptr, SoundGroup group = SoundGroup::Effects);
  // Queues a one-shot to start `startOffsetSeconds` after `previous` started (a queued sound counts from
  // when it is due), on that very sample in the backend, so a play can take over from another without a
  // gap or a late start. It starts in the frame it falls due: the listeners hear of it then, with that
  // start time, and `onStart` runs. IsPlaying is true from now; Stop cancels it. Returns the handle, or 0
  // when it cannot be queued: no clip, `previous` not playing, or a backend that cannot schedule (the
  // caller then starts it itself when it is due).
  std::int64_t PlayOneShotAfter(std::int64_t previous, const std::shared_ptr<const SoundClip>& clip,
                                double startOffsetSeconds, float volume = 1.0f, std::function<void()> onStart = nullptr,
                                std::function<void()> onEnd = nullptr, SoundGroup group = SoundGroup::Effects);
  std::int64_t PlayLoop(const std::shared_ptr<const SoundClip>& clip, float volume = 1.0f,
                        SoundGroup group = SoundGroup::Effects);
  void Stop(std::int64_t handle);
  bool IsPlaying(std::int64_t handle) const;
  // Stops the sounds of the Effects group (one-shots and loops); UI and Music sounds play on.
  void StopAllEffects();
  // Stops everything, in every group.
  void StopAll();

  // The master volume, 0..1, over every group.
  void SetVolume(float volume);
  float Volume() const { return _volume; }
  // A group's own volume, 0..1 (1 until set); a sound plays at its volume x group x master.
  void SetGroupVolume(SoundGroup group, float volume);
  float GroupVolume(SoundGroup group) const;

  // Asks the backend to decode the clip now (its asset has loaded). Returns what frees it again (when
  // the asset is released); that holds the backend weakly, so it is safe to call after the backend, or
  // this manager, has gone. Empty without a backend.
  std::function<void()> Preload(const SoundClip& clip);

  // Starts queued one-shots that are due and ends those whose time is up; the engine calls it every frame
  // (the manager adds itself).
  void Update(double now);

  // Listeners hear every start, as it happens. Returns an id for RemoveListener.
  using Listener = std::function<void(const PlayedSound&)>;
  int AddListener(Listener listener);
  void RemoveListener(int id);

  // The most recent starts (at most HISTORY_LIMIT), oldest first.
  const SoundHistory& History() const { return _history; }
  // How many sounds are playing now (their bookkeeping is freed when they end).
  std::size_t PlayingCount() const { return _playing.size(); }

 private:
  struct Playing {
    std::int64_t handle = 0;
    bool loop = false;
    SoundGroup group = SoundGroup::Effects;
    double startTime = 0;
    double endTime = 0;
    std::int64_t backendHandle = 0;
    std::function<void()> onEnd;
    // A queued one-shot until it is due: what its start tells the listeners, and who hears of it.
    bool queued = false;
    float volume = 1.0f;
    std::shared_ptr<const SoundClip> clip;
    std::function<void()> onStart;
  };

  std::int64_t Start(const std::shared_ptr<const SoundClip>& clip, bool loop, float volume, std::function<void()> onEnd,
                     SoundGroup group);
  void Announce(std::int64_t handle, const SoundClip& clip, bool loop, double startTime, SoundGroup group,
                float volume);

  std::vector<Playing>::iterator Find(std::int64_t handle);

  Engine& _engine;
  std::shared_ptr<ISoundBackend> _backend;
  std::vector<Playing> _playing;              // in start order
  std::vector<std::function<void()>> _ended;  // reused by Update
  std::vector<std::function<void()>> _due;    // reused by Update
  SoundHistory _history{HISTORY_LIMIT};
  // Removed listeners leave an empty slot until no notification runs.
  std::vector<std::pair<int, Listener>> _listeners;
  int _notifying = 0;
  int _nextListener = 1;
  std::int64_t _nextHandle = 1;
  float _volume = 1.0f;
  float _groupVolumes[3] = {1.0f, 1.0f, 1.0f};
  int _phaseHandler = 0;
};

}  // namespace engine
