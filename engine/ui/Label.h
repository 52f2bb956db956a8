#pragma once
// Text in a UI rectangle: the text, the font material it is drawn with (by catalogue address; the
// material carries the font and its outline), its colour and size. Labels do not catch taps by default.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class Label : public Graphic {
 public:
  Label() { hitTestTarget = false; }

  std::string text;
  std::string fontMaterial;
  float fontSize = 36.0f;
  // Above 0: text that does not fit its rectangle at fontSize (a word wider than it, or more lines than
  // its height holds) is drawn smaller, down to this size; below that it wraps at this size.
  float minFontSize = 0.0f;
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
