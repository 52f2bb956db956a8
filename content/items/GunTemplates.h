#pragma once
// The gun visuals "Gun 1" .. "Gun 10" (built from content/items/guns.json) and the muzzle flare
// "Assets/Prefabs/GunViews/Gun_Flares.prefab" with one skin per gun.

#include <string>
#include <vector>

#include "content/items/GunItems.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/SceneObject.h"

namespace content {

// Canvas units from the screen's centre: where the guns rest and where their barrels end.
inline constexpr float GUN_REST_Y = 120.0f;
inline constexpr float MUZZLE_SCREEN_X = 250.0f;

void BuildGunVisual(engine::SceneObject& root, const GunItem& item, int index);
void BuildGunFlare(engine::SceneObject& root);
// The addresses it could not register.
std::vector<std::string> RegisterGunTemplates(engine::AssetCatalogue& catalogue);

}  // namespace content
