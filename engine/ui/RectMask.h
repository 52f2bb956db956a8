#pragma once
// Clips what is below it to its own rectangle: parts outside are neither drawn nor hit. Scrolling lists
// put one on their viewport so cells scrolled out of view cannot be tapped.

#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
