#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

TweenRunner::TweenRunner(Engine& engine) : _engine(engine) {
  _phaseHandler = _engine.AddPhaseHandler(FramePhase::Tweens, [this] { Step(); });
}

TweenRunner::~TweenRunner() { _engine.RemovePhaseHandler(_phaseHandler); }

TweenRunner& TweenRunner::Current() { return Engine::Current().Subsystem<TweenRunner>(); }

void TweenRunner::Add(std::shared_ptr<detail::TweenCore> tween) {
  tween->createdFrame = _engine.GetTime().FrameCount();
  _tweens.push_back(std::move(tween));
}

int TweenRunner::KillTweensOf(TargetKey target, KillMode mode) {
  if (target.IsEmpty()) return 0;
  // Completing a tween runs its callbacks, which may start or kill tweens: pick first, then kill.
  auto picked = TakeList();
  for (const auto& tween : _tweens) {
    if (!tween->nested && !tween->Ended() && tween->target.Key() == target) picked.push_back(tween);
  }
  int killed = 0;
  for (const auto& tween : picked) {
    if (tween->Ended()) continue;
    tween->Kill(mode);
    ++killed;
  }
  GiveBackList(std::move(picked));
  return killed;
}

int TweenRunner::KillAll(KillMode mode) {
  auto picked = TakeList();
  picked.assign(_tweens.begin(), _tweens.end());
  int killed = 0;
  for (const auto& tween : picked) {
    if (tween->nested || tween->Ended()) continue;
    tween->Kill(mode);
    ++killed;
  }
  GiveBackList(std::move(picked));
  return killed;
}

std::vector<std::shared_ptr<detail::TweenCore>> TweenRunner::TakeList() { return std::exchange(_spareList, {}); }

void TweenRunner::GiveBackList(std::vector<std::shared_ptr<detail::TweenCore>>&& list) {
  // Callbacks run while a list was out may have taken and returned one of their own: keep the bigger.
  list.clear();
  if (list.capacity() > _spareList.capacity()) _spareList = std::move(list);
}

bool TweenRunner::IsTweening(TargetKey target) const {
  if (target.IsEmpty()) return false;
  return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& tween) {
    return !tween->nested && !tween->Ended() && tween->target.Key() == target;
  });
}

std::size_t TweenRunner::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(),
                                                [](const auto& tween) { return !tween->nested && !tween->Ended(); }));
}

void TweenRunner::Step() {
  const Time& time = _engine.GetTime();
  const std::int64_t frame = time.FrameCount();
  // By index over the count at the start: tweens made by callbacks are appended and wait for a later frame.
  const std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto tween = _tweens[i];
    if (tween->nested || tween->Ended()) continue;
    if (tween->IsOrphaned() || tween->cancelRequested) {
      tween->EndQuietly();
      continue;
    }
    if (tween->createdFrame >= frame) continue;
    const double delta = tween->update == TweenUpdate::Unscaled ? time.UnscaledDeltaTime() : time.DeltaTime();
    // A setter that throws cannot be trusted with the next frame either.
    if (!GuardedCall("Tween step", [&] { tween->Step(delta); })) tween->EndQuietly();
  }
  // Take the ended ones out before waking their waiters, which may start new tweens.
  auto ended = TakeList();
  std::erase_if(_tweens, [&](const auto& tween) {
    if (tween->Ended()) {
      ended.push_back(tween);
      return true;
    }
    return tween->nested;
  });
  for (const auto& tween : ended) tween->NotifyEnded();
  GiveBackList(std::move(ended));
}

}  // namespace engine
