#pragma once
// The gun visuals "Gun 1" .. "Gun 10" (built from content/items/guns.json) and the muzzle flare
// "Assets/Prefabs/GunViews/Gun_Flares.prefab" with one skin per gun.

#include <string>
#include <vector>

#include "content/items/GunItems.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/SceneObject.h"

namespace content {

// Canvas units from the screen's centre: where the guns rest and where their barrels end. The barrels end
// far enough left that the flare (FLARE_WIDTH, its muzzle FLARE_MUZZLE_X of the way in) stays on the
// 1080-wide canvas; each gun's width in its data is chosen so that its stock stays on it too.
inline constexpr float GUN_REST_Y = 120.0f;
inline constexpr float MUZZLE_SCREEN_X = 190.0f;
inline constexpr float FLARE_WIDTH = 390.0f;
inline constexpr float FLARE_HEIGHT = 260.0f;
inline constexpr float FLARE_MUZZLE_X = 48.0f / 384.0f;

void BuildGunVisual(engine::SceneObject& root, const GunItem& item, int index);
void BuildGunFlare(engine::SceneObject& root);
// The addresses it could not register.
std::vector<std::string> RegisterGunTemplates(engine::AssetCatalogue& catalogue);

}  // namespace content
