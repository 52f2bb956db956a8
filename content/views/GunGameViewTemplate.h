#pragma once
// The gun screen ("Views/GunGameView"): background, the fire area, the four fire-mode toggles, the ammo
// counter, the reload prompt and the back, background and full-screen buttons.

#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/SceneObject.h"

namespace content {

void BuildGunGameView(engine::SceneObject& root);
// The addresses it could not register.
std::vector<std::string> RegisterGunGameView(engine::AssetCatalogue& catalogue);

}  // namespace content
