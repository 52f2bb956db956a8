#pragma once
// A spark that rides the end of a filling bar: every frame it is placed at -650 units times the bar's
// fill amount along the bar (0 when empty, -650 when full), at height 0.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

class FillValue : public engine::Component {
 public:
  static constexpr float BAR_LENGTH = 650.0f;

  std::weak_ptr<engine::RectTransform> fireSpark;
  std::weak_ptr<engine::Image> imageContent;
  engine::Vec2 startPosition{};
  engine::Vec2 fireSparkPosition{};

 protected:
  void OnCreated() override;
  void OnFrame() override;
};

}  // namespace quelmar
