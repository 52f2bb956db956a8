#pragma once
// Makes an element fill its parent, once, when it is first activated.

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

class AutoFitParent : public engine::Component {
 protected:
  void OnStart() override {
    auto* rect = engine::RectTransform::Of(Object());
    if (rect == nullptr) return;
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 0.5f};
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
  }
};

}  // namespace quelmar
