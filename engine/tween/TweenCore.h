#pragma once
// The state every tween shares (value tweens, punches, delayed calls and sequences): timing, loops,
// easing, target, callbacks, and the rule that turns a position in time into a progress value. Internal
// to engine/tween; code elsewhere works through TweenHandle.
//
// A tween is evaluated by position, not accumulated: Goto(seconds) puts it where it must be at that time
// since it began (its delay included). Stepping by a frame is Goto(position + delta), and what lies past
// the end is handed back, which is what lets a sequence start its next step with the exact leftover.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/OwnerScope.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

enum class LoopType {
  Restart,  // every loop starts again from the start value
  Yoyo,     // every other loop plays backwards
};

enum class TweenUpdate {
  Scaled,    // game time: slows down and stops with the time scale
  Unscaled,  // real time: runs on whatever the time scale is
};

enum class KillMode {
  Stop,      // stays where it is; no completion callback
  Complete,  // jumps to its end first and runs its completion callback
};

inline constexpr int INFINITE_LOOPS = -1;

namespace detail {

// What a handle can still tell about a tween after the tween itself has been let go.
struct TweenStatus {
  bool ended = false;
  bool completed = false;
  double positionSeconds = 0;
  double durationSeconds = 0;
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  explicit TweenCore(double durationSeconds);
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  // Settings, given before the first frame.
  double durationSeconds;  // one loop
  double delaySeconds = 0;
  int loops = 1;  // INFINITE_LOOPS for no end
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  double overshoot = easing::DEFAULT_OVERSHOOT;
  TweenUpdate update = TweenUpdate::Scaled;
  TweenTarget target;
  // The scope that started it (BindTo): once the scope ends the tween ends quietly and runs no callback.
  OwnerToken owner;
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  // Run state.
  std::int64_t createdFrame = 0;  // a tween first steps in a later frame than the one that made it
  bool stepped = false;           // has taken a frame step (its shape is fixed from then on)
  bool nested = false;            // driven by a sequence instead of the runner
  bool cancelRequested = false;   // a cancelled wait asked for it to stop at the next step
  const TweenCore* parent = nullptr;

  bool IsInfinite() const { return loops == INFINITE_LOOPS; }
  // Its target or its owner is gone: it has nothing left to do.
  bool IsOrphaned() const { return target.IsGone() || !owner.IsAlive(); }
  // A sequence's length is known only once its items are in.
  virtual bool IsSequence() const { return false; }
  // Delay plus every loop; infinity for a tween without end.
  double SpanSeconds() const;
  double PositionSeconds() const { return _position; }
  bool Ended() const { return _status->ended; }
  bool Completed() const { return _status->completed; }
  std::shared_ptr<const TweenStatus> Status() const { return _status; }
  bool Begun() const { return _begun; }

  // Puts the tween at `seconds` since it began and runs the callbacks that this passes.
  void Goto(double seconds);
  // Advances by one frame's delta; returns the part of the delta past the tween's end.
  double Step(double deltaSeconds);
  // Ends the tween now. With KillMode::Complete it first goes to its end (for a tween without end: the end
  // of the loop it is in) and runs its completion callback.
  void Kill(KillMode mode);
  // Ends the tween without touching its target (the target is gone, or its wait was cancelled).
  void EndQuietly() { End(false); }
  // Ends along with the sequence that drives it; it counts as completed if it had reached its end.
  void EndWithParent() { End(_atEnd); }

  // Wakes the tasks waiting for this tween; done by the runner at a frame step, never inside Kill.
  virtual void NotifyEnded();
  Task<void> WaitForEnd() const;

 protected:
  // Takes the start values; runs once, when the delay is over.
  virtual void Begin() {}
  // Shows progress `eased` (0 at the start value, 1 at the end value; may overshoot).
  virtual void Apply(double eased) = 0;
  // A restarting loop begins: put things back where the first loop began.
  virtual void Rewind() {}
  // The tween has just ended, completed or not.
  virtual void OnEnded() {}

  void Invoke(const std::function<void()>& callback, std::string_view what);

 private:
  double EasedAt(std::int64_t loopIndex, double fraction) const;
  void End(bool completed);

  double _position = 0;
  std::int64_t _loopIndex = 0;
  bool _begun = false;
  bool _atEnd = false;
  std::shared_ptr<TweenStatus> _status;
  // Made only when something waits: most tweens are never awaited.
  mutable std::optional<TaskCompletionSource<void>> _endedSource;
  bool _notified = false;
};

}  // namespace detail
}  // namespace engine
