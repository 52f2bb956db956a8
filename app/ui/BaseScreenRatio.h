#pragma once
// The base of the screen-ratio adapters: the designer gives a value for the 16:9 shape and one for each
// extreme (the folded, tallest shape and the unfolded, squarest one), and GetValue blends between them by
// the screen's aspect ratio. Each member applies the value in Adapt, every time it is enabled.

#include "app/ui/ScreenShape.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace quelmar {

class BaseScreenRatio : public engine::Component {
 public:
  engine::Vec3 _valueAtFolded{};
  engine::Vec3 _valueAt169{};
  engine::Vec3 _valueAtUnFolded{};
  float foldedScreen = ScreenShape::FOLDED_SCREEN;
  float unfoldedScreen = ScreenShape::UNFOLDED_SCREEN;
  float normalScreen = ScreenShape::NORMAL_SCREEN;

  // The blended value at the screen's aspect ratio now.
  engine::Vec3 GetValue() const { return GetValue(ScreenShape::AspectRatio()); }
  engine::Vec3 GetValue(float aspectRatio) const {
    return ScreenShape::Mix(_valueAt169, _valueAtFolded, _valueAtUnFolded,
                            ScreenShape::BlendFor(aspectRatio, normalScreen, foldedScreen, unfoldedScreen));
  }

  // Applies the value; the base does nothing.
  virtual void Adapt() {}

  // The three values at once, as the templates set them.
  BaseScreenRatio& Values(engine::Vec3 at169, engine::Vec3 atFolded, engine::Vec3 atUnfolded) {
    _valueAt169 = at169;
    _valueAtFolded = atFolded;
    _valueAtUnFolded = atUnfolded;
    return *this;
  }

 protected:
  void OnEnabled() override { Adapt(); }
};

}  // namespace quelmar
