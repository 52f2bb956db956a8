/*
 * Passes settings, kills and queries on to a tween that may already be destroyed. Each call locks
 * the weak core reference just for its own duration. If the lock fails, setters still return the
 * handle so a chain goes on, while queries fall back on the status record, which the handle shares
 * with the core and which outlives it.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// The wait holds the tween only weakly and does not touch the handle it came from, which may be a
// temporary long gone by the time the tween ends.
Task<void> WaitForEnd(std::weak_ptr<detail::TweenCore> weak, CancellationToken token) {
  auto core = weak.lock();
  if (!core || core->Ended()) co_return;
  // Held strongly because the core may be freed before the wait resumes, and the last check still
  // needs the outcome.
  auto status = core->Status();
  if (token.IsCancellationRequested()) {
    core->Kill(KillMode::Stop);
    throw OperationCanceledError();
  }
  // Raises a flag only; the tween's next step sees it and ends the tween with `completed` still
  // false.
  auto registration = token.Register([weak] {
    if (auto tween = weak.lock()) tween->cancelRequested = true;
  });
  auto ended = core->WaitForEnd();
  // Without this the suspended coroutine would keep the tween alive for the whole wait.
  core.reset();
  co_await ended;
  // A token cancelled after the tween completed does not fail the wait.
  if (token.IsCancellationRequested() && !status->completed) throw OperationCanceledError();
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto core = Core()) core->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, double overshoot) {
  if (auto core = Core()) {
    core->ease = ease;
    core->overshoot = overshoot;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
  // NaN compares false with `< 0`, so the finite test is what stops it. Arguments are checked
  // before the lock, so a bad value throws even on an ended tween.
  if (!std::isfinite(seconds) || seconds < 0) {
    throw ArgumentError("A tween's delay must be a finite number of seconds, 0 or more.", "seconds");
  }
  if (auto core = Core()) core->delaySeconds = seconds;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (count == 0 || count < INFINITE_LOOPS) {
    throw ArgumentError(
        "Loops must be at least 1, or INFINITE_LOOPS (-1) for no end; got " + std::to_string(count) + ".", "count");
  }
  auto core = Core();
  if (!core) return *this;
  // A sequence may still have zero length while it is being built, so it passes here;
  // TweenCore::Step checks again and cuts it to one loop.
  if (count == INFINITE_LOOPS && core->durationSeconds <= 0 && !core->IsSequence()) {
    throw ArgumentError("A tween of zero length cannot loop without end: it would repeat forever within one frame.",
                        "count");
  }
  if (count == INFINITE_LOOPS && core->nested) {
    throw ArgumentError("A tween inside a sequence cannot loop without end; loop the sequence instead.", "count");
  }
  core->loops = count;
  core->loopType = type;
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(TweenUpdate update) {
  if (auto core = Core()) core->update = update;
  return *this;
}

TweenHandle& TweenHandle::SetTarget(TweenTarget target) {
  if (auto core = Core()) core->target = std::move(target);
  return *this;
}

TweenHandle& TweenHandle::BindTo(OwnerToken owner) {
  if (auto core = Core()) core->owner = std::move(owner);
  return *this;
}

TweenHandle& TweenHandle::Owned(SceneObject& owner) { return BindTo(owner.Scope().Token()); }

TweenHandle& TweenHandle::Owned(Component& owner) { return BindTo(owner.Scope().Token()); }

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
  if (auto core = Core()) core->onStart = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  if (auto core = Core()) core->onUpdate = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto core = Core()) core->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::Kill(KillMode mode) {
  if (auto core = Core()) core->Kill(mode);
}

bool TweenHandle::IsActive() const { return _status && !_status->ended; }

bool TweenHandle::IsComplete() const { return _status && _status->completed; }

double TweenHandle::Duration() const {
  if (auto core = Core()) return core->durationSeconds;
  return _status ? _status->durationSeconds : 0.0;
}

// Counts the delay and all loops, unlike Duration: with delay 1, duration 2 and 3 loops it ends at
// 1 + 2 * 3 = 7, while Duration gives 2.
double TweenHandle::Elapsed() const {
  if (auto core = Core()) return core->PositionSeconds();
  return _status ? _status->positionSeconds : 0.0;
}

Task<void> TweenHandle::WaitForCompletion(CancellationToken token) const { return WaitForEnd(_core, std::move(token)); }

}  // namespace engine
