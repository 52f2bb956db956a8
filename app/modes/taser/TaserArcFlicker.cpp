/*
 * Counts down to the next swap and picks the next frame, or none, from a seeded random sequence.
 * Enabling forces a first swap and sets each frame's active state to match; later swaps touch just
 * the frame that goes and the one that comes.
 */
#include "app/modes/taser/TaserArcFlicker.h"

#include "engine/loop/Engine.h"

namespace quelmar {

void TaserArcFlicker::OnEnabled() {
  // Xorshift cannot leave a state of zero, so a zero seed is replaced. A state already running is
  // kept, and the sequence goes on when the object is enabled again.
  if (_state == 0) _state = seed == 0 ? 0x9E3779B9u : seed;
  // A press shows an arc at once.
  _untilSwap = 0.0f;
  Swap();
  _shown = _shown < 0 && !frames.empty() ? 0 : _shown;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (auto frame = frames[i].lock()) frame->SetActive(static_cast<int>(i) == _shown);
  }
}

void TaserArcFlicker::OnFrame() {
  _untilSwap -= static_cast<float>(GetEngine().GetTime().DeltaTime());
  if (_untilSwap <= 0.0f) Swap();
}

float TaserArcFlicker::NextRandom() {
  // xorshift32: cheap, allocation free and the same sequence for a given seed.
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  // The top 24 bits over 2^24 fit a float exactly and stay below 1.
  return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
}

void TaserArcFlicker::Swap() {
  _untilSwap = minSwapSeconds + (maxSwapSeconds - minSwapSeconds) * NextRandom();
  if (frames.empty()) return;
  int next = -1;
  if (NextRandom() >= dropoutChance) {
    next = static_cast<int>(NextRandom() * static_cast<float>(frames.size()));
    // The float product can round up to the frame count itself.
    if (next >= static_cast<int>(frames.size())) next = static_cast<int>(frames.size()) - 1;
    // Always a different path, so the arc visibly jumps.
    if (next == _shown && frames.size() > 1) next = (next + 1) % static_cast<int>(frames.size());
  }
  if (next == _shown) return;
  if (_shown >= 0) {
    if (auto frame = frames[static_cast<std::size_t>(_shown)].lock()) frame->SetActive(false);
  }
  if (next >= 0) {
    if (auto frame = frames[static_cast<std::size_t>(next)].lock()) frame->SetActive(true);
  }
  _shown = next;
}

}  // namespace quelmar
