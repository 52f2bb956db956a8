#pragma once
// Builds UI rectangles placed by their canvas corner, for the input tests.

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace inputtest {

// A rectangle at `area` (relative to the parent's bottom-left corner, or the canvas's), carrying an
// image that catches taps.
inline engine::SceneObject& Box(const std::string& name, engine::Rect area, engine::SceneObject* parent = nullptr,
                                bool withImage = true) {
  engine::SceneObject& object = engine::SceneObject::Create(name, parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {0, 0};
  rect.pivot = {0, 0};
  rect.sizeBeyondAnchors = {area.width, area.height};
  rect.anchoredPosition = {area.x, area.y};
  if (withImage) object.AddComponent<engine::Image>();
  return object;
}

inline constexpr engine::Rect WHOLE_CANVAS{0, 0, 1080, 2340};

}  // namespace inputtest
