#pragma once
// Delayed and next-frame calls on the timed-routine scheduler. Without an owner the routine belongs to no
// screen: it runs even if the caller's view has been hidden meanwhile. With an owner's token it is dropped,
// uncalled, once that owner's scope has ended.

#include <functional>

#include "engine/routines/RoutineScheduler.h"

namespace quelmar {

class TimingHelper {
 public:
  // Waits `seconds` of game time, then calls `onFinish` once.
  static engine::RoutineHandle WaitThenInvoke(double seconds, std::function<void()> onFinish,
                                              const engine::OwnerToken& owner = {});
  // Waits exactly one frame, then calls `onFinish` once.
  static engine::RoutineHandle WaitNextFrameThenInvoke(std::function<void()> onFinish,
                                                       const engine::OwnerToken& owner = {});

  // The same routines, not started.
  static engine::Routine WaitThenInvokeF(double seconds, std::function<void()> onFinish);
  static engine::Routine WaitNextFrameThenInvokeF(std::function<void()> onFinish);
};

}  // namespace quelmar
