#pragma once
// A drawing layer: everything at and below this object is drawn, and hit, in the order of its sorting
// order; a higher order is on top. A nested canvas starts a layer of its own. Within one order, later
// objects of the scene tree (depth first) are drawn over earlier ones. Objects under no canvas have order 0.

#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  // The sorting order `object` is drawn with: that of the nearest canvas at or above it.
  static int SortingOrderOf(const SceneObject& object);
};

}  // namespace engine
