/*
 * Keeps suspended coroutine frames in a list and resumes each one when its wait is over. Run takes
 * the frame out of the Routine, files it under a new id and steps it at once; a co_await then
 * writes the wake condition into the frame's promise, where Tick reads it. A finished or killed
 * routine loses its frame and its id immediately, but its empty entry stays in the list until Tick
 * has ended its walk, so indexes hold while routines start and kill one another.
 */
#include "engine/routines/RoutineScheduler.h"

#include <exception>

#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Absorbs rounding in the sums: a wait of 0.2 begun at 0.1 is due at 0.30000000000000004, and a
// clock reading 0.3 must count as having reached it.
constexpr double TIME_EPSILON = 1e-9;

bool IsDue(const detail::RoutineWake& wake, const Time& time) {
  switch (wake.kind) {
    case detail::RoutineWake::Kind::None:
      return true;
    case detail::RoutineWake::Kind::Frames:
      return time.FrameCount() >= wake.frame;
    case detail::RoutineWake::Kind::ScaledTime:
      return time.TimeSinceStart() + TIME_EPSILON >= wake.due;
    case detail::RoutineWake::Kind::Realtime:
      return time.RealtimeSinceStartup() + TIME_EPSILON >= wake.due;
  }
  return true;
}

}  // namespace

// Because the exception stops here, the coroutine goes on to its final suspend and resume()
// returns normally; Step then sees done() and frees the frame.
void detail::RoutinePromise::unhandled_exception() noexcept {
  failed = true;
  try {
    LogFailure("Timed routine", std::current_exception());
  } catch (...) {
    // The log line could not be made; the routine has failed all the same.
  }
}

void RoutineWait::await_suspend(std::coroutine_handle<detail::RoutinePromise> handle) const {
  const Time& time = Engine::Current().GetTime();
  auto& wake = handle.promise().wake;
  wake.kind = kind;
  switch (kind) {
    case detail::RoutineWake::Kind::Frames:
      // Counts below one become one, so the wait ends on a later frame: at frame 10, both 0 and 1
      // give frame 11.
      wake.frame = time.FrameCount() + (frames < 1 ? 1 : frames);
      break;
    case detail::RoutineWake::Kind::ScaledTime:
      wake.due = time.TimeSinceStart() + seconds;
      break;
    case detail::RoutineWake::Kind::Realtime:
      wake.due = time.RealtimeSinceStartup() + seconds;
      break;
    case detail::RoutineWake::Kind::None:
      break;
  }
}

RoutineScheduler::~RoutineScheduler() { Shutdown(); }

RoutineScheduler& RoutineScheduler::Current() { return Engine::Current().Routines(); }

RoutineHandle RoutineScheduler::Run(Routine routine, std::weak_ptr<const void> owner) {
  if (!routine.IsValid()) return {};
  // expired() is also true for a default weak_ptr. The ordering test tells that case (no owner)
  // from an owner that existed and is gone, whose routine Tick must end.
  bool hasOwner = !owner.expired() || owner.owner_before(std::weak_ptr<const void>{}) ||
                  std::weak_ptr<const void>{}.owner_before(owner);
  // Each entry has its own allocation, so ref and the pointer in _byId stay valid when a routine
  // starts another one and the vector grows.
  auto entry = std::make_unique<Entry>(Entry{_nextId++, routine.Release(), std::move(owner), hasOwner});
  Entry& ref = *entry;
  _entries.push_back(std::move(entry));
  _byId[ref.id] = &ref;
  RoutineHandle handle(ref.id);
  Step(ref);
  return handle;
}

RoutineHandle RoutineScheduler::Run(Routine routine, const OwnerToken& owner) {
  if (!owner.IsOwned()) return Run(std::move(routine));
  if (!owner.IsAlive() || !routine.IsValid()) return {};
  auto entry = std::make_unique<Entry>(Entry{_nextId++, routine.Release(), owner.Lifetime(), true});
  Entry& ref = *entry;
  _entries.push_back(std::move(entry));
  _byId[ref.id] = &ref;
  RoutineHandle handle(ref.id);
  Step(ref);
  return handle;
}

void RoutineScheduler::Step(Entry& entry) {
  // While the flag is set, Kill only marks the entry: destroying a coroutine that is not suspended
  // is undefined behaviour. The mark is acted on below, once resume() has returned.
  entry.running = true;
  entry.frame.resume();
  entry.running = false;
  if (entry.frame.done() || entry.killed) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
  if (!entry.frame) return;
  // The id goes first, so destructors of the routine's locals already see it as not running.
  _byId.erase(entry.id);
  entry.frame.destroy();
  entry.frame = {};
  _sweepNeeded = true;
}

bool RoutineScheduler::Kill(RoutineHandle handle) {
  auto it = _byId.find(handle.Id());
  if (it == _byId.end() || it->second->killed) return false;
  Entry& entry = *it->second;
  entry.killed = true;
  if (!entry.running) Finish(entry);
  return true;
}

int RoutineScheduler::KillAll() {
  int killed = 0;
  for (auto& entry : _entries) {
    if (entry->frame && !entry->killed) {
      Kill(RoutineHandle(entry->id));
      ++killed;
    }
  }
  return killed;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto it = _byId.find(handle.Id());
  return it != _byId.end() && !it->second->killed;
}

void RoutineScheduler::Tick(const Time& time) {
  // Routines started during this walk have already run to their first wait, so they are left for
  // the next Tick.
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *_entries[i];
    if (!entry.frame) continue;
    // Checked before the wake condition, so a routine whose owner is gone is not resumed even when
    // it is due.
    if (entry.hasOwner && entry.owner.expired()) {
      Finish(entry);
      continue;
    }
    if (IsDue(entry.frame.promise().wake, time)) Step(entry);
  }
  if (_sweepNeeded) {
    std::erase_if(_entries, [](const auto& entry) { return !entry->frame; });
    _sweepNeeded = false;
  }
}

void RoutineScheduler::Shutdown() {
  for (auto& entry : _entries) {
    if (entry->frame) entry->frame.destroy();
    entry->frame = {};
  }
  _entries.clear();
  _byId.clear();
}

}  // namespace engine
