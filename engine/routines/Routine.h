#pragma once
// A timed routine: a coroutine that the routine scheduler steps frame by frame. It does nothing until it
// is run (RoutineScheduler::Run); then it runs at once up to its first wait. Inside, co_await
// WaitForSeconds(s) (scaled game time), WaitForRealSeconds(s) or WaitForFrames(n).

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

namespace detail {

struct RoutinePromise;

struct RoutineWake {
  enum class Kind { None, Frames, ScaledTime, Realtime };
  Kind kind = Kind::None;
  std::int64_t frame = 0;
  double due = 0.0;
};

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : _handle(handle) {}
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (_handle) _handle.destroy();
  }

  bool IsValid() const { return static_cast<bool>(_handle); }
  // Hands the frame over to the scheduler.
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  Handle _handle;
};

namespace detail {

struct RoutinePromise {
  RoutineWake wake;
  bool failed = false;

  Routine get_return_object() noexcept { return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this)); }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  std::suspend_always final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept;
};

}  // namespace detail

// The waits of a routine. They read the current engine's time when awaited.
struct RoutineWait {
  detail::RoutineWake::Kind kind;
  double seconds = 0.0;
  int frames = 0;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> handle) const;
  void await_resume() const noexcept {}
};

inline RoutineWait WaitForSeconds(double seconds) { return {detail::RoutineWake::Kind::ScaledTime, seconds, 0}; }
inline RoutineWait WaitForRealSeconds(double seconds) { return {detail::RoutineWake::Kind::Realtime, seconds, 0}; }
inline RoutineWait WaitForFrames(int frames) { return {detail::RoutineWake::Kind::Frames, 0.0, frames}; }
inline RoutineWait WaitForOneFrame() { return WaitForFrames(1); }

}  // namespace engine
