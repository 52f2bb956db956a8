#pragma once
// The settings button: opens the settings popup above everything on the "None" popup stack. It answers
// the button on its own object.

#include "engine/scene/Component.h"

namespace quelmar {

class SettingButton : public engine::Component {
 public:
  static constexpr int SETTING_POPUP_SORTING_ORDER = 3276;

  // Refused while the "System" group is locked.
  void OnClick();

 protected:
  void OnCreated() override;
};

}  // namespace quelmar
