#include "engine/ui/Toggle.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Apply(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
  if (_isOn == on) return;
  _isOn = on;
  if (auto shown = graphic.lock()) shown->SetActive(on);
  // The others go off before anyone hears of this one, so a listener sees the group in its new state.
  if (on) {
    if (auto group = _group.lock()) group->NotifyToggleOn(*this, notify);
  }
  if (notify) onValueChanged.Publish(on);
}

void Toggle::OnClicked() {
  if (_isOn) {
    auto group = _group.lock();
    if (group && !group->allowSwitchOff) return;
  }
  SetIsOn(!_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (auto current = _group.lock()) current->Unregister(*this);
  _group.reset();
  if (group == nullptr) return;
  _group = group->WeakSelf<ToggleGroup>();
  group->Register(*this);
  if (_isOn) group->NotifyToggleOn(*this, true);
}

ToggleGroup* Toggle::Group() const { return _group.lock().get(); }

void Toggle::OnDestroyed() {
  if (auto group = _group.lock()) group->Unregister(*this);
}

}  // namespace engine
