#pragma once
// One mode tile of the home screen: its picture, its translated name and its button. A tap publishes
// ClickToModeItemEvent with the tile's mode.

#include <memory>
#include <string>

#include "app/core/ModeType.h"
#include "app/home/ClickSound.h"
#include "engine/assets/AssetReference.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace quelmar {

class ModeCellItem : public engine::Component {
 public:
  // The mode's name as code writes it ("StunGun", "Gun", "Bomb", "HairClipper"); its number for a value
  // outside the four modes.
  static std::string ModeTypeName(ModeType modeType);

  // Set in the template.
  std::weak_ptr<engine::Image> modeSoundVisual;
  // Carries the localization binding whose terms follow `modeType`.
  std::weak_ptr<engine::Label> modeSoundName;
  std::weak_ptr<engine::Button> openGunViewButton;
  engine::AssetReference clickSound;
  ModeType modeType = ModeType::StunGun;

  // Refused while the "System" group is locked; otherwise the click sound, a log line and the message.
  void OnClick();

 protected:
  void OnCreated() override;

 private:
  void ApplyLabelTerms();

  ClickSound _clickSound;
};

}  // namespace quelmar
