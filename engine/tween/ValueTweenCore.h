#pragma once
// The tweens that move one value through a getter and a setter: towards an end value, or as a punch that
// swings out and settles back where it began. Internal to engine/tween.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "engine/scene/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

// Blends from `from` (at 0) to `to` (at 1). Written so both ends come out exact, and unclamped so that
// overshooting curves overshoot the value too.
inline float Blend(float from, float to, double t) {
  return static_cast<float>(static_cast<double>(from) * (1 - t) + static_cast<double>(to) * t);
}
inline Vec2 Blend(Vec2 from, Vec2 to, double t) { return {Blend(from.x, to.x, t), Blend(from.y, to.y, t)}; }
inline Vec3 Blend(Vec3 from, Vec3 to, double t) {
  return {Blend(from.x, to.x, t), Blend(from.y, to.y, t), Blend(from.z, to.z, t)};
}
inline Color Blend(Color from, Color to, double t) {
  return {Blend(from.r, to.r, t), Blend(from.g, to.g, t), Blend(from.b, to.b, t), Blend(from.a, to.a, t)};
}

// The punch's swing at progress t, as a share of the punch: `vibrato` full oscillations whose amplitude
// falls linearly to nothing, the swings against the punch's direction scaled by `elasticity` (0: never
// passes the start, 1: swings as far back as forth). Exactly 0 at both ends.
inline double PunchSwing(double t, int vibrato, double elasticity) {
  if (!(t > 0) || t >= 1) return 0;
  const int halfWaves = std::max(1, 2 * vibrato);
  double wave = std::sin(t * std::numbers::pi * halfWaves);
  if (wave < 0) wave *= std::clamp(elasticity, 0.0, 1.0);
  return wave * (1 - t);
}

inline float AddScaled(float start, float punch, double share) {
  return static_cast<float>(static_cast<double>(start) + static_cast<double>(punch) * share);
}
inline Vec2 AddScaled(Vec2 start, Vec2 punch, double share) {
  return {AddScaled(start.x, punch.x, share), AddScaled(start.y, punch.y, share)};
}
inline Vec3 AddScaled(Vec3 start, Vec3 punch, double share) {
  return {AddScaled(start.x, punch.x, share), AddScaled(start.y, punch.y, share), AddScaled(start.z, punch.z, share)};
}

// Reads and writes the tweened value through a getter and a setter given by the caller.
template <typename V>
struct FunctionAccess {
  std::function<V()> getter;
  std::function<void(V)> setter;
  V Get() const { return getter(); }
  void Set(V value) const { setter(value); }
};

template <typename V, typename Access = FunctionAccess<V>>
class ValueTweenCore final : public TweenCore {
 public:
  ValueTweenCore(Access access, V endValue, double seconds)
      : TweenCore(seconds), _access(std::move(access)), _end(endValue) {}

 protected:
  void Begin() override { _start = _access.Get(); }
  void Apply(double eased) override { _access.Set(Blend(_start, _end, eased)); }

 private:
  Access _access;
  V _start{};
  V _end;
};

template <typename V, typename Access = FunctionAccess<V>>
class PunchTweenCore final : public TweenCore {
 public:
  PunchTweenCore(Access access, V punch, double seconds, int vibrato, float elasticity)
      : TweenCore(seconds), _access(std::move(access)), _punch(punch), _vibrato(vibrato), _elasticity(elasticity) {
    ease = Ease::Linear;  // the swing carries its own shape
  }

 protected:
  void Begin() override { _start = _access.Get(); }
  void Apply(double eased) override {
    // At the end the start value itself is set, not start + 0 * punch recomputed.
    if (eased >= 1 || !(eased > 0)) {
      _access.Set(_start);
      return;
    }
    _access.Set(AddScaled(_start, _punch, PunchSwing(eased, _vibrato, _elasticity)));
  }

 private:
  Access _access;
  V _punch;
  V _start{};
  int _vibrato;
  double _elasticity;
};

// A tween with nothing to move: a timer whose completion callback is the point (delayed calls).
class TimerCore final : public TweenCore {
 public:
  explicit TimerCore(double seconds) : TweenCore(seconds) { ease = Ease::Linear; }

 protected:
  void Apply(double) override {}
};

}  // namespace engine::detail
