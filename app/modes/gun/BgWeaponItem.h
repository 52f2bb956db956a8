#pragma once
// A picture that shows one of a list of sprites, chosen by index (scene data binds it to a control).

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace quelmar {

class BgWeaponItem : public engine::Component {
 public:
  // Set in the template.
  std::weak_ptr<engine::Image> image;
  std::vector<std::string> sprites;

  // An index outside the list leaves the picture as it is.
  void SetBg(int value);
};

}  // namespace quelmar
