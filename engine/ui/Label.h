#pragma once
// Text in a UI rectangle: the text, the font material it is drawn with (by catalogue address; the
// material carries the font and its outline), its colour and size. Labels do not catch taps by default.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class Label : public Graphic {
 public:
  Label() { raycastTarget = false; }

  std::string text;
  std::string fontMaterial;
  float fontSize = 36.0f;
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
