#pragma once
// Plays sound clips: once or looping, with an end callback for one-shots, stop by handle, ask whether a
// handle plays, stop every effect, master volume. Without a backend (headless, tests) it keeps the same
// bookkeeping on game time: a one-shot "plays" for its clip's length and then ends, calling back.
// Every play is recorded so tests and traces can see what was heard.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/ISoundBackend.h"

namespace engine {

class SoundClip;

struct PlayedSound {
  std::int64_t handle;
  std::string address;
  bool loop;
  double startTime;
};

class SoundManager {
 public:
  static SoundManager& Instance();

  void SetBackend(std::shared_ptr<ISoundBackend> backend);

  // Returns a handle (> 0), or 0 for a missing clip. `onEnd` runs once when a one-shot ends by itself.
  std::int64_t PlayOneShot(const std::shared_ptr<const SoundClip>& clip, float volume = 1.0f,
                           std::function<void()> onEnd = nullptr);
  std::int64_t PlayLoop(const std::shared_ptr<const SoundClip>& clip, float volume = 1.0f);
  void Stop(std::int64_t handle);
  bool IsPlaying(std::int64_t handle) const;
  void StopAllEffects();
  void SetVolume(float volume);
  float Volume() const { return _volume; }

  // Ends one-shots whose time is up; the engine calls it every frame (the manager adds itself).
  void Update(double now);

  const std::vector<PlayedSound>& History() const { return _history; }
  void ResetForTests();

 private:
  struct Playing {
    std::string address;
    bool loop = false;
    double endTime = 0;
    std::int64_t backendHandle = 0;
    std::function<void()> onEnd;
  };

  std::int64_t Start(const std::shared_ptr<const SoundClip>& clip, bool loop, float volume,
                     std::function<void()> onEnd);
  void EnsureAttached();

  std::shared_ptr<ISoundBackend> _backend;
  std::map<std::int64_t, Playing> _playing;
  std::vector<PlayedSound> _history;
  std::int64_t _nextHandle = 1;
  float _volume = 1.0f;
  std::uint64_t _attachedEngine = 0;
  int _phaseHandler = 0;
};

}  // namespace engine
