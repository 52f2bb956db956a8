/*
 * Finds an object's sorting order by walking up from it; a disabled canvas is passed over and the
 * search continues above it.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/SceneObject.h"

namespace engine {

int Canvas::SortingOrderOf(const SceneObject& object) {
  for (const SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    if (const auto* canvas = node->GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) {
      return canvas->sortingOrder;
    }
  }
  return 0;
}

}  // namespace engine
