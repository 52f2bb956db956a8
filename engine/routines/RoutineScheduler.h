#pragma once
// Runs timed routines by handle: run, kill, ask whether one is running. Routines are stepped in the
// frame's routines phase, in the order they were started. A routine may be tied to an owner; it ends
// quietly once the owner is gone.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/OwnerScope.h"
#include "engine/routines/Routine.h"

namespace engine {

class Time;

class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsValid() const { return _id != 0; }
  std::uint64_t Id() const { return _id; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::uint64_t id) : _id(id) {}
  std::uint64_t _id = 0;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // The scheduler of the current engine.
  static RoutineScheduler& Current();

  // Starts `routine`: it runs at once up to its first wait. An invalid routine gives an invalid handle.
  RoutineHandle Run(Routine routine, std::weak_ptr<const void> owner = {});
  // Starts `routine` for an owner's scope: it ends, without running on, once the scope has ended; on a
  // scope that has already ended it does not start.
  RoutineHandle Run(Routine routine, const OwnerToken& owner);
  // Ends a running routine; true if it was running. A routine may kill itself; it then stops at its next
  // wait.
  bool Kill(RoutineHandle handle);
  int KillAll();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const { return _byId.size(); }

  void Tick(const Time& time);
  void Shutdown();

 private:
  struct Entry {
    std::uint64_t id;
    Routine::Handle frame;
    std::weak_ptr<const void> owner;
    bool hasOwner;
    bool killed = false;
    bool running = false;
  };

  void Step(Entry& entry);
  void Finish(Entry& entry);

  std::vector<std::unique_ptr<Entry>> _entries;
  std::unordered_map<std::uint64_t, Entry*> _byId;
  std::uint64_t _nextId = 1;
  bool _sweepNeeded = false;
};

}  // namespace engine
