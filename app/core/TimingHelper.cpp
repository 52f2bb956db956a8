/*
 * Runs a callback after a delay or after one frame: each starting method hands the matching
 * coroutine to the current scheduler and returns its handle, and an empty callback is refused
 * first.
 */
#include "app/core/TimingHelper.h"

#include "engine/core/Errors.h"

namespace quelmar {
namespace {

void RequireCallback(const std::function<void()>& onFinish) {
  if (!onFinish) throw engine::ArgumentError("onFinish must not be empty", "onFinish");
}

}  // namespace

engine::Routine TimingHelper::WaitThenInvokeF(double seconds, std::function<void()> onFinish) {
  RequireCallback(onFinish);
  co_await engine::WaitForSeconds(seconds);
  onFinish();
}

engine::Routine TimingHelper::WaitNextFrameThenInvokeF(std::function<void()> onFinish) {
  RequireCallback(onFinish);
  co_await engine::WaitForOneFrame();
  onFinish();
}

engine::RoutineHandle TimingHelper::WaitThenInvoke(double seconds, std::function<void()> onFinish,
                                                   const engine::OwnerToken& owner) {
  // Checked in this ordinary function too, so an empty callback throws straight to the caller
  // before a routine exists; a throw in the coroutine body goes to its promise instead.
  RequireCallback(onFinish);
  return engine::RoutineScheduler::Current().Run(WaitThenInvokeF(seconds, std::move(onFinish)), owner);
}

engine::RoutineHandle TimingHelper::WaitNextFrameThenInvoke(std::function<void()> onFinish,
                                                            const engine::OwnerToken& owner) {
  RequireCallback(onFinish);
  return engine::RoutineScheduler::Current().Run(WaitNextFrameThenInvokeF(std::move(onFinish)), owner);
}

}  // namespace quelmar
