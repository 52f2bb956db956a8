/*
 * Turns each request into a clamped pattern stamped with game time, records it, hands it to the
 * backend if one is set, then tells the listeners. Nothing ticks here: the playing flag stays set
 * after the duration has passed until Stop clears it, so IsPlaying also compares the clock with
 * the end time.
 */
#include "engine/media/HapticsPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"

namespace engine {
namespace {

// Infinity becomes 0, not 1, and so does NaN, which std::clamp alone would let through.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

HapticsPlayer& HapticsPlayer::Instance() {
  static HapticsPlayer instance;
  return instance;
}

double HapticsPlayer::Now() {
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? engine->GetTime().TimeSinceStart() : 0.0;
}

void HapticsPlayer::SetBackend(std::shared_ptr<IHapticsBackend> backend) {
  if (_backend) _backend->Stop();
  _backend = std::move(backend);
}

void HapticsPlayer::Play(float amplitude, float frequency, double durationSeconds) {
  HapticPattern pattern;
  pattern.amplitude = Clamp01(amplitude);
  pattern.frequency = Clamp01(frequency);
  pattern.durationSeconds = std::isfinite(durationSeconds) ? std::max(0.0, durationSeconds) : 0.0;
  pattern.startTime = Now();
  if (pattern.amplitude <= 0.0f || pattern.durationSeconds <= 0.0) {
    Stop();
    return;
  }
  _last = pattern;
  _endTime = pattern.startTime + pattern.durationSeconds;
  _playing = true;
  if (_backend) _backend->Play(pattern.amplitude, pattern.frequency, pattern.durationSeconds);
  // Copy: a listener may add or remove listeners.
  auto listeners = _listeners;
  for (auto& [id, listener] : listeners) listener(pattern);
}

void HapticsPlayer::Stop() {
  if (!_playing) return;
  _playing = false;
  if (_backend) _backend->Stop();
}

// The tolerance absorbs rounding: ten steps of 0.1 sum to 0.9999999999999999, which already ends a
// one-second pattern started at 0.
bool HapticsPlayer::IsPlaying() const { return _playing && Now() + 1e-9 < _endTime; }

int HapticsPlayer::AddListener(Listener listener) {
  int id = _nextListener++;
  _listeners.emplace(id, std::move(listener));
  return id;
}

void HapticsPlayer::RemoveListener(int id) { _listeners.erase(id); }

void HapticsPlayer::ResetForTests() {
  // Comes before the backend is dropped, so that a running vibration is still told to stop.
  Stop();
  _backend.reset();
  _listeners.clear();
  _last = {};
  _endTime = 0;
}

}  // namespace engine
