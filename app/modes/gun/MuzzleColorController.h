#pragma once
// Recolours a muzzle effect: every emitter it is given takes one start colour.

#include <memory>
#include <vector>

#include "engine/media/ParticleColor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace quelmar {

class MuzzleColorController : public engine::Component {
 public:
  // Set in the template.
  std::vector<std::weak_ptr<engine::ParticleColor>> emitters;

  virtual void SetColor(engine::Color color);
};

}  // namespace quelmar
