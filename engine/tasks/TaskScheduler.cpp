#include "engine/tasks/TaskScheduler.h"

#include <cassert>
#include <cstdlib>

#include "engine/loop/Engine.h"
#include "engine/tasks/Task.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Frame times are sums of many small steps; allow for the rounding of those sums.
constexpr double TIME_EPSILON = 1e-9;

bool IsDue(const detail::WaitState& wait, const Time& time) {
  switch (wait.kind) {
    case detail::WaitState::Kind::Frames:
      return time.FrameCount() >= wait.resumeFrame;
    case detail::WaitState::Kind::ScaledTime:
      return time.TimeSinceStart() + TIME_EPSILON >= wait.due;
    case detail::WaitState::Kind::Realtime:
      return time.RealtimeSinceStartup() + TIME_EPSILON >= wait.due;
    case detail::WaitState::Kind::Condition:
      return wait.condition();
  }
  return true;
}

}  // namespace

TaskScheduler* detail::PromiseBase::CurrentSchedulerOrNull() noexcept {
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? &engine->Tasks() : nullptr;
}

TaskScheduler::~TaskScheduler() { Shutdown(); }

TaskScheduler& TaskScheduler::Current() { return Engine::Current().Tasks(); }

void TaskScheduler::Enqueue(std::shared_ptr<detail::WaitState> wait) { _waits.push_back(std::move(wait)); }

void TaskScheduler::RunDue(const Time& time) {
  const std::size_t count = _waits.size();
  bool resumedAny = false;
  for (std::size_t i = 0; i < count; ++i) {
    auto wait = _waits[i];  // a copy: the resumed coroutine may add waits and grow the vector
    if (!wait || !wait->alive) continue;
    bool cancelled = wait->token.IsCancellationRequested();
    if (!cancelled) {
      bool due = false;
      try {
        due = IsDue(*wait, time);
      } catch (...) {
        // A throwing condition ends the wait with that failure, at the co_await.
        UnobservedFailures::Report(std::current_exception());
        due = true;
      }
      if (!due) continue;
    }
    wait->cancelled = cancelled;
    wait->alive = false;
    _waits[i].reset();
    resumedAny = true;
    wait->handle.resume();
  }
  if (resumedAny || count != _waits.size()) {
    std::erase_if(_waits, [](const auto& wait) { return !wait || !wait->alive; });
  }
}

std::size_t TaskScheduler::PendingCount() const {
  std::size_t pending = 0;
  for (const auto& wait : _waits) pending += (wait && wait->alive) ? 1 : 0;
  return pending;
}

void TaskScheduler::Shutdown() {
  if (_shutDown) return;
  _shutDown = true;
  // Destroying a frame destroys the tasks it owns; those are never in this set themselves (only roots
  // that were forgotten are), so each address is destroyed once.
  while (!_detached.empty()) {
    void* address = *_detached.begin();
    _detached.erase(_detached.begin());
    std::coroutine_handle<>::from_address(address).destroy();
  }
  _waits.clear();
}

}  // namespace engine
