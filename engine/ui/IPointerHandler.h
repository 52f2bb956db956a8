#pragma once
// What the pointer layer calls on the control under a finger. A press goes to the nearest handler at or
// above the topmost object hit; its release goes to the same handler, told whether the finger is still
// over it. Drags go to the nearest drag handler above the pressed object (a scrolling list, say).

#include "engine/scene/Math.h"

namespace engine {

// One finger's event, in canvas units.
struct PointerEventData {
  int fingerId = 0;
  Vec2 position{};
  Vec2 pressPosition{};
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
  // `overTarget`: the finger is released over this handler's object; false also when the press turned
  // into a drag and was withdrawn.
  virtual void OnPointerUp(const PointerEventData& data, bool overTarget) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
  // `delta`: how far the finger moved since the last call, in canvas units.
  virtual void OnDrag(const PointerEventData& data, Vec2 delta) = 0;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
