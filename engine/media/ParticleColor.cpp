#include "engine/media/ParticleColor.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

void Paint(SceneObject& object, Color color) {
  for (auto* graphic : object.GetComponents<Graphic>()) graphic->color = color;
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
