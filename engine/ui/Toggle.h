#pragma once
// An on/off control. A click flips it; a change tells onValueChanged the new state. In a toggle group,
// turning one on turns the others off, and the group decides whether the last one on may be turned off.

#include <memory>

#include "engine/messaging/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Signal<bool> onValueChanged;
  // Every release of a press on the toggle, over it or not (click sounds listen here).
  Signal<> onPointerUp;
  // Shown while on, hidden while off (a checkmark, a highlight); optional.
  std::weak_ptr<SceneObject> graphic;

  bool IsOn() const { return _isOn; }
  // Notifies onValueChanged when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  // Joins `group` (null: leaves the current one). A toggle that is on when it joins turns the group's
  // other toggles off.
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const;

 protected:
  void OnReleased() override { onPointerUp.Publish(); }
  void OnClicked() override;
  void OnDestroyed() override;

 private:
  friend class ToggleGroup;
  void Apply(bool on, bool notify);

  bool _isOn = false;
  std::weak_ptr<ToggleGroup> _group;
};

}  // namespace engine
