#pragma once
// Recolours a lightning effect's glow; without its effect it does nothing.

#include <memory>

#include "engine/media/ParticleColor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace quelmar {

class LightingBoltColorController : public engine::Component {
 public:
  // The lightning effect's colour; set in the template.
  std::weak_ptr<engine::ParticleColor> lightning;

  virtual void SetColor(engine::Color color);
};

}  // namespace quelmar
