#pragma once
// The view templates of the launch flow: the loading screen that the launch scene carries from its first
// frame, and the welcome view that the loading sequence loads by address.

#include <string>
#include <string_view>
#include <vector>

#include "app/core/GameConstants.h"

namespace engine {
class AssetCatalogue;
class SceneObject;
}  // namespace engine

namespace content {

// The loading screen's view name and its object's name.
inline constexpr std::string_view LOADING_VIEW_NAME = quelmar::GameConstants::FIRST_VIEW_NAME;
// Drawn above the views loaded beneath it while it is on screen, below every popup.
inline constexpr int LOADING_VIEW_SORTING_ORDER = 100;

// Builds the loading screen under `parent`: visible at once, with its bar, its percentage label and the
// component that runs the launch sequence.
engine::SceneObject& BuildLoadingView(engine::SceneObject& parent);

// Fills the root of a welcome view: title art and greeting, the big `nextButton` and the `settingButton`.
void BuildWelcomeView(engine::SceneObject& root);

// Registers the welcome view under "Views/WelcomeView.prefab". Returns the addresses the catalogue
// refused because they were taken.
std::vector<std::string> RegisterLaunchViews(engine::AssetCatalogue& catalogue);

}  // namespace content
