#pragma once
// The bomb mode's templates: the bomb view ("Views/BombGameView": the back button, the time buttons,
// start, the hint and the countdown overlay with cancel) and the ten bomb visuals "Bomb 1".."Bomb 10",
// each a different bomb picture with its own timer display reading "00:05" until the view sets it.

#include <string>
#include <vector>

namespace engine {
class AssetCatalogue;
class SceneObject;
}  // namespace engine

namespace content {

// World units to canvas units for the bomb visuals, which the game view places in world space.
inline constexpr float CANVAS_UNITS_PER_WORLD_UNIT = 234.0f;
inline constexpr int BOMB_COUNT = 10;

void BuildBombGameView(engine::SceneObject& root);
// `number` is 1..10.
void BuildBombVisual(engine::SceneObject& root, int number);

// Registers the view and the ten bombs; the addresses the catalogue already had are returned.
std::vector<std::string> RegisterBombGameView(engine::AssetCatalogue& catalogue);

}  // namespace content
