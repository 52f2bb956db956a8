#include "engine/media/ParticleColor.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

void Paint(SceneObject& object, Color color) {
  // Walked in place: a shot paints a fresh flare, and a list of its graphics would cost memory each time.
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    if (auto* graphic = dynamic_cast<Graphic*>(component.get())) graphic->color = color;
  }
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed()) Paint(*child, color);
  }
}

}  // namespace

void ParticleColor::SetColor(Color value) {
  color = value;
  Apply();
}

void ParticleColor::Apply() { Paint(Object(), color); }

}  // namespace engine
