#pragma once
// Puts a gun visual's world placement on the flat screen: its local position (world units, moved by the
// recoil and the return tweens) shifts its rectangle from the rest place, and the muzzle anchor follows
// the gun's turn so each flare leaves the barrel's end at the barrel's angle.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

class GunScreenPlacement : public engine::Component {
 public:
  // Set in the gun's template.
  engine::Vec2 restAnchoredPosition{};
  float canvasUnitsPerWorldUnit = 400.0f;
  std::weak_ptr<engine::SceneObject> muzzleAnchor;
  // The barrel's end from the centre of the gun's rectangle, unturned, in canvas units.
  engine::Vec2 muzzleOffset{};

  // Applies the current placement at once (the engine also does so every frame).
  void Apply();

 protected:
  void OnStart() override { Apply(); }
  void OnFrame() override { Apply(); }
};

}  // namespace quelmar
