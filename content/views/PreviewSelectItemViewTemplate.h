#pragma once
// The item list's template ("Views/PreviewSelectItemView"): a header with the back button and the mode's
// title, and the recycling list of rows of two item tiles, each tile named "Item{n}" while it shows
// record n - 1.

#include <string>
#include <vector>

namespace engine {
class AssetCatalogue;
class RecyclingListCell;
class SceneObject;
}  // namespace engine

namespace content {

void BuildPreviewSelectItemView(engine::SceneObject& root);
// Makes one row of two tiles under `parent`; the list calls it when its pool has no row to give.
engine::RecyclingListCell& BuildPreviewRow(engine::SceneObject& parent);

std::vector<std::string> RegisterPreviewSelectItemView(engine::AssetCatalogue& catalogue);

}  // namespace content
