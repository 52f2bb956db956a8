/*
 * Builds the awaiters behind each wait. A function fills a WaitState with its kind and limit, but
 * the scheduler sees it only when a co_await suspends. RunDue later resumes the coroutine, and
 * await_resume turns a cancellation into an exception.
 */
#include "engine/tasks/Waits.h"

#include "engine/core/Errors.h"
#include "engine/loop/Engine.h"

namespace engine {
namespace {

std::shared_ptr<detail::WaitState> NewWait(detail::WaitState::Kind kind, CancellationToken token) {
  auto wait = std::make_shared<detail::WaitState>();
  wait->kind = kind;
  wait->token = std::move(token);
  return wait;
}

}  // namespace

void WaitAwaiter::await_suspend(std::coroutine_handle<> handle) {
  _wait->handle = handle;
  TaskScheduler::Current().Enqueue(_wait);
}

// A suspended wait carries the scheduler's cancelled flag. A ready one never reached the
// scheduler, so its token is asked directly.
void WaitAwaiter::await_resume() const {
  if (_wait && _wait->cancelled) throw OperationCanceledError();
  if (_ready && _wait) _wait->token.ThrowIfCancellationRequested();
}

WaitAwaiter Delay(double seconds, DelayType type, CancellationToken token) {
  const Time& time = Engine::Current().GetTime();
  if (seconds <= 0) return DelayFrames(1, std::move(token));
  auto kind = type == DelayType::Scaled ? detail::WaitState::Kind::ScaledTime : detail::WaitState::Kind::Realtime;
  auto wait = NewWait(kind, std::move(token));
  // Fixed at the call, not at the co_await: 0.5 s requested at time 2.0 is due at 2.5.
  wait->due = (type == DelayType::Scaled ? time.TimeSinceStart() : time.RealtimeSinceStartup()) + seconds;
  return WaitAwaiter(std::move(wait), false);
}

WaitAwaiter Delay(double seconds, CancellationToken token) {
  return Delay(seconds, DelayType::Scaled, std::move(token));
}

WaitAwaiter NextFrame(CancellationToken token) { return DelayFrames(1, std::move(token)); }

WaitAwaiter DelayFrames(int frames, CancellationToken token) {
  auto wait = NewWait(detail::WaitState::Kind::Frames, std::move(token));
  // At frame 10, 3 gives frame 13; 0 or less gives frame 11.
  wait->resumeFrame = Engine::Current().GetTime().FrameCount() + (frames < 1 ? 1 : frames);
  return WaitAwaiter(std::move(wait), false);
}

WaitAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token) {
  // Evaluated before the moves below. A cancelled token skips the condition and counts as ready,
  // so await_resume throws without suspending.
  bool ready = token.IsCancellationRequested() || condition();
  auto wait = NewWait(detail::WaitState::Kind::Condition, std::move(token));
  wait->condition = std::move(condition);
  return WaitAwaiter(std::move(wait), ready);
}

WaitAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token) {
  return WaitUntil([condition = std::move(condition)] { return !condition(); }, std::move(token));
}

}  // namespace engine
