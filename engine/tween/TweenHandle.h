#pragma once
// A handle on a running tween: settings (ease, delay, loops, time base, target, callbacks), kill, and an
// awaitable end. Handles are cheap copies and never keep a tween alive; once the tween has ended, setters
// do nothing and queries answer as for an ended tween. Settings are meant for the frame that creates the
// tween, before it takes its first step.

#include <functional>
#include <memory>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<detail::TweenCore>& core)
      : _core(core), _status(core ? core->Status() : nullptr) {}

  TweenHandle& SetEase(Ease ease);
  // `overshoot` sets how far the back curves swing past their ends.
  TweenHandle& SetEase(Ease ease, double overshoot);
  // Seconds to wait before the first loop; the start value is taken when the wait is over.
  TweenHandle& SetDelay(double seconds);
  // `count` loops (INFINITE_LOOPS for no end). Refused with ArgumentError for a count of 0 or below -1,
  // and for endless loops of a tween of zero length, which would spin without moving.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenHandle& SetUpdate(TweenUpdate update);
  TweenHandle& SetTarget(TweenTarget target);
  TweenHandle& SetTarget(SceneObject& object) { return SetTarget(TweenTarget::Of(object)); }
  TweenHandle& SetTarget(Component& component) { return SetTarget(TweenTarget::Of(component)); }
  template <typename T>
  TweenHandle& SetTarget(const std::shared_ptr<T>& object) {
    return SetTarget(TweenTarget::Of(object));
  }
  template <typename T>
  TweenHandle& SetTarget(const std::weak_ptr<T>& object) {
    return SetTarget(TweenTarget::Of(object));
  }
  // Binds the tween to an owner's scope: once the scope ends the tween ends quietly, wherever it is, and
  // none of its callbacks runs again. Owned(object) binds it to the object's or component's lifetime.
  TweenHandle& BindTo(OwnerToken owner);
  TweenHandle& Owned(SceneObject& owner);
  TweenHandle& Owned(Component& owner);
  TweenHandle& OnStart(std::function<void()> callback);
  TweenHandle& OnUpdate(std::function<void()> callback);
  TweenHandle& OnComplete(std::function<void()> callback);

  // Ends the tween: where it is (Stop), or at its end with its completion callback (Complete).
  void Kill(KillMode mode = KillMode::Stop);

  // Refers to a tween (running or ended); false for a default-made handle.
  bool IsValid() const { return _status != nullptr; }
  // Not ended yet (it may still be waiting for its first frame or its delay).
  bool IsActive() const;
  // Ended by reaching its end, or killed with KillMode::Complete.
  bool IsComplete() const;
  // Seconds of one loop, and seconds since it began (delay included).
  double Duration() const;
  double Elapsed() const;

  // Completes when the tween ends, however it ends (completed, killed, its target gone). When `token` is
  // cancelled first, the tween is stopped where it is at the next frame step and the wait fails with
  // OperationCanceledError.
  Task<void> WaitForCompletion(CancellationToken token = {}) const;

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a._status == b._status; }

  // The tween itself, for the sequence that takes it in.
  std::shared_ptr<detail::TweenCore> Core() const { return _core.lock(); }

 private:
  std::weak_ptr<detail::TweenCore> _core;
  std::shared_ptr<const detail::TweenStatus> _status;
};

}  // namespace engine
