#pragma once
// Plays constant vibration patterns: an amplitude (0..1), a frequency (0..1, low to high buzz) and a
// duration in seconds; a new pattern replaces the running one. Without a backend (headless, tests) it
// keeps the bookkeeping on game time: a pattern "plays" for its duration. Every pattern reaches the
// listeners (traces, tests) as it starts.

#include <functional>
#include <map>
#include <memory>

#include "engine/media/IHapticsBackend.h"

namespace engine {

struct HapticPattern {
  float amplitude = 0;
  float frequency = 0;
  double durationSeconds = 0;
  double startTime = 0;  // game time
};

class HapticsPlayer {
 public:
  static HapticsPlayer& Instance();

  void SetBackend(std::shared_ptr<IHapticsBackend> backend);

  // Values out of range are clamped; a pattern of no amplitude or no duration stops the running one
  // and plays nothing.
  void Play(float amplitude, float frequency, double durationSeconds);
  void Stop();
  // True from a pattern's start until its duration has passed on game time, or it was stopped.
  bool IsPlaying() const;
  // The last pattern played (also after it ended); all zero before the first.
  const HapticPattern& Last() const { return _last; }

  using Listener = std::function<void(const HapticPattern&)>;
  int AddListener(Listener listener);
  void RemoveListener(int id);

  void ResetForTests();

 private:
  static double Now();

  std::shared_ptr<IHapticsBackend> _backend;
  std::map<int, Listener> _listeners;
  int _nextListener = 1;
  HapticPattern _last;
  double _endTime = 0;
  bool _playing = false;
};

}  // namespace engine
