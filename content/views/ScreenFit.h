#pragma once
// The screen-shape values of the templates: how a centred panel or a column of controls is scaled so it
// stays whole on the squarest (unfolded) screen, whose canvas is only about 1350 units tall.

#include <algorithm>

#include "app/ui/ScreenAdapter/ScaleBaseOnScreenRatio.h"
#include "engine/scene/SceneObject.h"

namespace content::fit {

// The canvas height of the unfolded shape (2208 x 1768) with a little margin.
inline constexpr float UNFOLDED_ROOM = 1280.0f;

// Full size at 16:9 and taller; on the unfolded shape just small enough for `height` canvas units to fit.
inline void ScaleToFitUnfolded(engine::SceneObject& object, float height) {
  const float unfolded = std::min(1.0f, UNFOLDED_ROOM / height);
  object.AddComponent<quelmar::ScreenAdapter::ScaleBaseOnScreenRatio>().Values({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f},
                                                                               {unfolded, unfolded, 1.0f});
}

}  // namespace content::fit
