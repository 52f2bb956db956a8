#pragma once
// Resumes suspended tasks in the frame loop: delays in scaled or real time, frame waits and polled
// conditions, each observing an optional cancellation token. It also keeps the tasks that were started
// and forgotten, so that the engine can free them when it shuts down.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/tasks/CancellationToken.h"

namespace engine {

class Time;

enum class DelayType { Scaled, Realtime };

namespace detail {

// One suspended wait. The awaiter that made it owns it too, and marks it dead if its coroutine frame is
// destroyed while suspended, so the scheduler never resumes a freed frame.
struct WaitState {
  enum class Kind { Frames, ScaledTime, Realtime, Condition };
  Kind kind = Kind::Frames;
  std::coroutine_handle<> handle;
  std::int64_t resumeFrame = 0;
  double due = 0.0;
  std::function<bool()> condition;
  CancellationToken token;
  bool alive = true;
  bool cancelled = false;
};

}  // namespace detail

class TaskScheduler {
 public:
  TaskScheduler() = default;
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;
  ~TaskScheduler();

  // The scheduler of the current engine.
  static TaskScheduler& Current();

  void Enqueue(std::shared_ptr<detail::WaitState> wait);
  // Resumes every wait that is due or whose token was cancelled; waits added meanwhile are looked at on
  // the next call.
  void RunDue(const Time& time);
  std::size_t PendingCount() const;

  void AdoptDetached(std::coroutine_handle<> handle) { _detached.insert(handle.address()); }
  void ReleaseDetached(std::coroutine_handle<> handle) { _detached.erase(handle.address()); }
  // Destroys every forgotten task that has not finished. Called once when the engine goes away.
  void Shutdown();

 private:
  std::vector<std::shared_ptr<detail::WaitState>> _waits;
  std::unordered_set<void*> _detached;
  bool _shutDown = false;
};

}  // namespace engine
