#pragma once
// A progress value that moves toward a target at a steady speed, frame by frame, and shows itself on a
// bound bar (the image's fill amount) and a bound label (prefix, then the value as a whole percentage).

#include <memory>
#include <string>

#include "engine/messaging/Signal.h"
#include "engine/scene/Component.h"

namespace engine {

class Image;
class Label;

class ProgressTarget : public Component {
 public:
  // Value units per second; 0 or less jumps straight to the target on the next frame.
  float speed = 1.0f;
  bool useUnscaledTime = true;

  OwnedSignal<ProgressTarget, float> onValueChanged;
  OwnedSignal<ProgressTarget> onTargetReached;

  float Value() const { return _value; }
  float Target() const { return _target; }
  bool IsMoving() const { return _value != _target; }

  // Clamped to 0..1; the value moves there over the next frames.
  void SetTarget(float target);
  // Jumps value and target to `value` (clamped to 0..1) at once.
  void SetValue(float value);

  void BindBar(Image& bar);
  void BindLabel(Label& label);
  // Shown in front of the percentage ("Loading " gives "Loading 42%").
  void SetPrefix(std::string prefix);
  const std::string& Prefix() const { return _prefix; }
  // The label's text for the current value.
  std::string DisplayText() const;

 protected:
  void OnFrame() override;

 private:
  void Refresh();

  float _value = 0.0f;
  float _target = 0.0f;
  std::string _prefix;
  std::weak_ptr<Image> _bar;
  std::weak_ptr<Label> _label;
};

}  // namespace engine
