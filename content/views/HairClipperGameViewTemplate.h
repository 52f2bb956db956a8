#pragma once
// The hair clipper view's template ("Views/HairClipperGameView"): the back button and title, the clipper
// drawn large (`itemImage`), the countdown (`countdownGroup` with `countdownText`), the delay picker
// (`timePickerDropdown`, opened by its `triggerBtn`, rows "Option0".."Option5" for off, 5, 10, 15, 30 and
// 60 seconds), the `loopModeToggle`, the `startButton`, `stopButton` and `cancelButton`, and the item
// strip (`gameplaySelectItemScroller`).

#include <array>
#include <string>
#include <vector>

namespace engine {
class AssetCatalogue;
class SceneObject;
}  // namespace engine

namespace content {

// The delay picker's options, in seconds; 0 is "off".
inline constexpr std::array<int, 6> CLIPPER_DELAY_OPTIONS = {0, 5, 10, 15, 30, 60};

void BuildHairClipperGameView(engine::SceneObject& root);

// Registers the template and the item list's step for the mode (the view's controller gets
// InitData(item index)). Returns the addresses the catalogue refused because they were taken.
std::vector<std::string> RegisterHairClipperGameView(engine::AssetCatalogue& catalogue);

}  // namespace content
