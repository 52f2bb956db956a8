#pragma once
// The home screen's template ("Views/SelectModeView"): the title, the settings button and the four big
// mode tiles, two by two, in the tile area that shrinks above the native ad. Each tile is named after its
// mode ("StunGun", "Gun", "Bomb", "HairClipper").

#include <string>
#include <vector>

namespace engine {
class AssetCatalogue;
class SceneObject;
}  // namespace engine

namespace content {

void BuildSelectModeView(engine::SceneObject& root);

// Registers the template; the addresses the catalogue already had are returned.
std::vector<std::string> RegisterSelectModeView(engine::AssetCatalogue& catalogue);

}  // namespace content
