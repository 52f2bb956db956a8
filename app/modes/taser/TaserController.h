#pragma once
// The component on each taser item: the list of its zap effect objects (arcs between the prongs, their
// glow), switched on while the taser zaps.

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

class TaserController : public engine::Component {
 public:
  // Set in the item template.
  std::vector<std::weak_ptr<engine::SceneObject>> taserFX;

  void SetActiveFx(bool active);
};

}  // namespace quelmar
