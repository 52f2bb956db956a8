#pragma once
// The waits a task can co_await: a delay in scaled or real time, the next frame, a number of frames, and
// a condition polled once per frame. Each observes an optional cancellation token: when it is cancelled
// the wait ends on the next tasks step and the co_await throws OperationCanceledError.

#include <functional>
#include <memory>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

class WaitAwaiter {
 public:
  explicit WaitAwaiter(std::shared_ptr<detail::WaitState> wait, bool ready) : _wait(std::move(wait)), _ready(ready) {}
  WaitAwaiter(WaitAwaiter&&) noexcept = default;
  ~WaitAwaiter() {
    if (_wait) _wait->alive = false;
  }

  bool await_ready() const noexcept { return _ready; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const;

 private:
  std::shared_ptr<detail::WaitState> _wait;
  bool _ready;
};

// Completes on the first frame at which `seconds` have passed since the call, in scaled game time or in
// real time. A delay of zero or less completes on the next frame.
WaitAwaiter Delay(double seconds, DelayType type = DelayType::Scaled, CancellationToken token = {});
WaitAwaiter Delay(double seconds, CancellationToken token);
// Completes on the next frame.
WaitAwaiter NextFrame(CancellationToken token = {});
// Completes `frames` frames later (at least one).
WaitAwaiter DelayFrames(int frames, CancellationToken token = {});
// Completes as soon as `condition` is true: at once if it already is, else on the first frame at which the
// poll finds it true.
WaitAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {});
WaitAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token = {});

}  // namespace engine
