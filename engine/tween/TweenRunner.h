#pragma once
// Steps the tweens of one engine in its Tweens phase, each by the frame's scaled or unscaled delta, and
// wakes the tasks waiting for tweens that ended. One runner per engine, made on first use and destroyed
// with the engine.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class Engine;

class TweenRunner {
 public:
  explicit TweenRunner(Engine& engine);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The runner of the current engine.
  static TweenRunner& Current();

  void Add(std::shared_ptr<detail::TweenCore> tween);
  // Ends every running top-level tween of `target`; returns how many. Tweens inside sequences are the
  // sequence's business: give the sequence the target too.
  int KillTweensOf(TargetKey target, KillMode mode);
  int KillAll(KillMode mode);
  bool IsTweening(TargetKey target) const;
  // Top-level tweens that have not ended.
  std::size_t ActiveCount() const;

  void Step();

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> TakeList();
  void GiveBackList(std::vector<std::shared_ptr<detail::TweenCore>>&& list);

  Engine& _engine;
  int _phaseHandler = 0;
  std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
  // Working lists kept with their capacity so a frame's kills and ends need no fresh memory.
  std::vector<std::shared_ptr<detail::TweenCore>> _spareList;
};

}  // namespace engine
