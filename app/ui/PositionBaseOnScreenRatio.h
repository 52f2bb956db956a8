#pragma once
// Moves an element by the screen's shape: a UI rectangle's anchored position (x, y), raised by an offset
// when a small native ad sits under it; any other object's local position (x, y, z).

#include "app/ui/BaseScreenRatio.h"

namespace quelmar {

class PositionBaseOnScreenRatio : public BaseScreenRatio {
 public:
  bool _isAdaptPositionForNativeBanner = false;
  int _offsetPositionForNativeBanner = 0;

  void Adapt() override;
};

}  // namespace quelmar
