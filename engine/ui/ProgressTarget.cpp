/*
 * Steps a value toward its target each frame and pushes it to the bound bar and label. Both
 * numbers pass through the same clamp, so they stay within 0..1. SetValue moves the two together,
 * which ends any movement without publishing onTargetReached.
 */
#include "engine/ui/ProgressTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
namespace {

// NaN and infinities become 0, since std::clamp would let a NaN through.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void ProgressTarget::SetTarget(float target) { _target = Clamp01(target); }

void ProgressTarget::SetValue(float value) {
  _value = Clamp01(value);
  _target = _value;
  Refresh();
  onValueChanged.Publish(_value);
}

void ProgressTarget::BindBar(Image& bar) {
  _bar = bar.WeakSelf<Image>();
  Refresh();
}

void ProgressTarget::BindLabel(Label& label) {
  _label = label.WeakSelf<Label>();
  Refresh();
}

void ProgressTarget::SetPrefix(std::string prefix) {
  _prefix = std::move(prefix);
  Refresh();
}

std::string ProgressTarget::DisplayText() const {
  return _prefix + std::to_string(static_cast<int>(std::lround(_value * 100.0f))) + "%";
}

void ProgressTarget::OnFrame() {
  if (_value == _target) return;
  const Time& time = GetEngine().GetTime();
  const double delta = useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
  // A step of 1 spans the whole 0..1 range, so it reaches any target in one frame.
  const float step = speed <= 0.0f ? 1.0f : static_cast<float>(delta) * speed;
  // Stopping at the target makes the values exactly equal, as the tests here and in IsMoving need:
  // 0.95 plus a step of 0.1 toward 1 gives 1, not 1.05.
  _value = _value < _target ? std::min(_target, _value + step) : std::max(_target, _value - step);
  Refresh();
  onValueChanged.Publish(_value);
  if (_value == _target) onTargetReached.Publish();
}

void ProgressTarget::Refresh() {
  if (auto bar = _bar.lock()) bar->SetFillAmount(_value);
  if (auto label = _label.lock()) label->text = DisplayText();
}

}  // namespace engine
