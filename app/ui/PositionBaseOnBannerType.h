#pragma once
// Places an element by the kind of banner under it: SetTypeAndRefreshPosition moves its anchored y to one
// height for a banner and another for a small native ad (x unchanged). The rectangle defaults to the
// object's own.

#include <cstdint>
#include <memory>

#include "app/core/GameConstants.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {

class PositionBaseOnBannerType : public engine::Component {
 public:
  int positionBannerType = 0;
  int positionNativeSmallType = 0;
  std::weak_ptr<engine::RectTransform> _rectTransform;

  void SetTypeAndRefreshPosition(std::int32_t type) {
    auto target = _rectTransform.lock();
    engine::RectTransform* rect = target ? target.get() : engine::RectTransform::Of(Object());
    if (rect == nullptr) return;
    rect->anchoredPosition.y =
        static_cast<float>(type == GameConstants::BANNER_TYPE ? positionBannerType : positionNativeSmallType);
  }
};

}  // namespace quelmar
