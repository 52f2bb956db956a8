#pragma once
// Something drawn in a UI rectangle (an image, a label): its colour, and whether it catches taps.

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color{};
  // On: a tap inside the rectangle stops here (and goes to the nearest button or toggle above).
  bool hitTestTarget = true;
};

}  // namespace engine
