#pragma once
// Where frame time comes from: the real monotonic clock for the window, a manual clock for tests and the
// headless runner.

#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary fixed origin; never decreases.
  virtual double NowSeconds() const = 0;
};

class RealClock final : public Clock {
 public:
  double NowSeconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

// Advances only when told to. The engine advances it by one frame time per frame when it drives it.
class ManualClock final : public Clock {
 public:
  double NowSeconds() const override { return _now; }
  void Advance(double seconds) { _now += seconds; }

 private:
  double _now = 0.0;
};

}  // namespace engine
