#pragma once
// Easing curves: pure functions from a time fraction in [0, 1] to a progress value. Every curve maps 0 to 0
// and 1 to 1; back and elastic curves leave [0, 1] in between (that overshoot is their point).

#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

namespace easing {

// How far the back curves swing past their ends; this value gives about 10 % overshoot.
inline constexpr double DEFAULT_OVERSHOOT = 1.70158;

constexpr double Linear(double t) { return t; }

constexpr double InQuad(double t) { return t * t; }
constexpr double OutQuad(double t) { return 1 - (1 - t) * (1 - t); }
constexpr double InOutQuad(double t) { return t < 0.5 ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2; }

constexpr double InCubic(double t) { return t * t * t; }
constexpr double OutCubic(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
constexpr double InOutCubic(double t) {
  return t < 0.5 ? 4 * t * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * (2 - 2 * t) / 2;
}

inline double InSine(double t) { return 1 - std::cos(t * std::numbers::pi / 2); }
inline double OutSine(double t) { return std::sin(t * std::numbers::pi / 2); }
inline double InOutSine(double t) { return (1 - std::cos(std::numbers::pi * t)) / 2; }

constexpr double InBack(double t, double overshoot = DEFAULT_OVERSHOOT) {
  return (overshoot + 1) * t * t * t - overshoot * t * t;
}
constexpr double OutBack(double t, double overshoot = DEFAULT_OVERSHOOT) {
  const double u = t - 1;
  return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
}
constexpr double InOutBack(double t, double overshoot = DEFAULT_OVERSHOOT) {
  // The usual scaling keeps the swing of each half close to that of the one-sided curves.
  const double s = overshoot * 1.525;
  if (t < 0.5) return (2 * t) * (2 * t) * ((s + 1) * 2 * t - s) / 2;
  const double u = 2 * t - 2;
  return (u * u * ((s + 1) * u + s) + 2) / 2;
}

inline double OutElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(2.0, -10 * t) * std::sin((10 * t - 0.75) * (2 * std::numbers::pi / 3)) + 1;
}
inline double InElastic(double t) { return 1 - OutElastic(1 - t); }
inline double InOutElastic(double t) {
  return t < 0.5 ? (1 - OutElastic(1 - 2 * t)) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
}

constexpr double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}
constexpr double InBounce(double t) { return 1 - OutBounce(1 - t); }
constexpr double InOutBounce(double t) {
  return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

}  // namespace easing

// The progress of `ease` at time fraction `t`. The fraction is clamped to [0, 1], and the two ends are
// returned exactly, so a finished tween lands on its end value without rounding error.
inline double Evaluate(Ease ease, double t, double overshoot = easing::DEFAULT_OVERSHOOT) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return easing::Linear(t);
    case Ease::InQuad:
      return easing::InQuad(t);
    case Ease::OutQuad:
      return easing::OutQuad(t);
    case Ease::InOutQuad:
      return easing::InOutQuad(t);
    case Ease::InCubic:
      return easing::InCubic(t);
    case Ease::OutCubic:
      return easing::OutCubic(t);
    case Ease::InOutCubic:
      return easing::InOutCubic(t);
    case Ease::InSine:
      return easing::InSine(t);
    case Ease::OutSine:
      return easing::OutSine(t);
    case Ease::InOutSine:
      return easing::InOutSine(t);
    case Ease::InBack:
      return easing::InBack(t, overshoot);
    case Ease::OutBack:
      return easing::OutBack(t, overshoot);
    case Ease::InOutBack:
      return easing::InOutBack(t, overshoot);
    case Ease::InElastic:
      return easing::InElastic(t);
    case Ease::OutElastic:
      return easing::OutElastic(t);
    case Ease::InOutElastic:
      return easing::InOutElastic(t);
    case Ease::InBounce:
      return easing::InBounce(t);
    case Ease::OutBounce:
      return easing::OutBounce(t);
    case Ease::InOutBounce:
      return easing::InOutBounce(t);
  }
  return t;
}

// Names as written in data files: the enumerator's own name ("OutBack", "InOutSine").
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
