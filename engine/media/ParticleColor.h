#pragma once
// Sets the colour of an effect (particles, a lightning bolt) in one place: every graphic on its object and
// below it takes the colour when it is set and each time the effect is enabled (a pooled effect that comes
// back, or one whose pictures were swapped meanwhile).

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class ParticleColor : public Component {
 public:
  // The colour the effect shows; set in the template or by SetColor.
  Color color{};

  // Stores `value` and repaints the effect.
  void SetColor(Color value);
  // Gives every graphic on this object and below it (inactive ones included) the stored colour.
  void Apply();

 protected:
  void OnEnabled() override { Apply(); }
};

}  // namespace engine
