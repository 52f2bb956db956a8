#pragma once
// Sets a UI rectangle's size by the screen's shape, once, when it is first activated: the same blend as
// the adapter family, in two dimensions.

#include <memory>

#include "app/ui/ScreenShape.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

class RectTransformSizeBaseOnscreenRatio : public engine::Component {
 public:
  std::weak_ptr<engine::RectTransform> rectTransform;
  engine::Vec2 _valueAtFolded{};
  engine::Vec2 _valueAt169{};
  engine::Vec2 _valueAtUnFolded{};
  float foldedScreen = ScreenShape::FOLDED_SCREEN;
  float unfoldedScreen = ScreenShape::UNFOLDED_SCREEN;
  float normalScreen = ScreenShape::NORMAL_SCREEN;

  engine::Vec2 GetValue() const { return GetValue(ScreenShape::AspectRatio()); }
  engine::Vec2 GetValue(float aspectRatio) const {
    return ScreenShape::Mix(_valueAt169, _valueAtFolded, _valueAtUnFolded,
                            ScreenShape::BlendFor(aspectRatio, normalScreen, foldedScreen, unfoldedScreen));
  }
  void Adapt() {
    if (auto target = rectTransform.lock()) target->sizeBeyondAnchors = GetValue();
  }

 protected:
  void OnStart() override { Adapt(); }
};

}  // namespace quelmar
