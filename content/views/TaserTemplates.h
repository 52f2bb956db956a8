#pragma once
// The stun gun screen ("Views/TaserGameView.prefab") and the ten tasers it spawns ("Taser 1" ..
// "Taser 10"). The view draws in layers: its backdrop, then the spawned taser, then the flash over the
// scene, then the controls (back button, item picture, trigger, item strip, recharge panel).

#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/SceneObject.h"

namespace content {

inline constexpr int TASER_ITEM_SORTING_ORDER = 1;
inline constexpr int TASER_FLASH_SORTING_ORDER = 2;
inline constexpr int TASER_CONTROLS_SORTING_ORDER = 3;
inline constexpr int TASER_COUNT = 10;

void BuildTaserGameView(engine::SceneObject& root);
// Taser `number` (1..10): its body, its glow and its crackling arcs, laid over each other.
void BuildTaser(engine::SceneObject& root, int number);

// Registers the view and the ten tasers. Returns the addresses the catalogue refused.
std::vector<std::string> RegisterTaserTemplates(engine::AssetCatalogue& catalogue);

}  // namespace content
