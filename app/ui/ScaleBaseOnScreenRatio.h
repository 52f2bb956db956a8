#pragma once
// The stand-alone scale adapter: every time it is enabled, the local scale moves from scaleAt169 at 16:9 to
// scaleAt239 at 23:9 by the screen ratio the root cached at launch (so it does not follow later changes).

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace quelmar {

class ScaleBaseOnScreenRatio : public engine::Component {
 public:
  static constexpr float Ratio_16_9 = 1.7777778f;
  static constexpr float Ratio_18_9 = 2.0f;
  static constexpr float Ratio_21_9 = 2.3333333f;
  static constexpr float Ratio_23_9 = 2.5555556f;
  static constexpr float Ratio_4_3 = 1.3333334f;

  engine::Vec3 scaleAt169{1, 1, 1};
  engine::Vec3 scaleAt239{1, 1, 1};

  // The scale at the given width-over-height ratio (either orientation).
  engine::Vec3 ScaleFor(float screenRatio) const;

 protected:
  void OnEnabled() override;
};

}  // namespace quelmar
