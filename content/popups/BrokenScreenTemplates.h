#pragma once
// The broken-screen pieces for scene data to use: a popup of cracked glass over the whole screen with a
// close button, and an overlay object of the same glass that removes itself 2 seconds after it shows.

#include <string_view>

namespace engine {
class PopupDatabase;
class SceneObject;
}  // namespace engine

namespace content {

inline constexpr std::string_view BROKEN_SCREEN_POPUP_NAME = "BrokenScreenPopup";
inline constexpr std::string_view BROKEN_SCREEN_SPRITE = "Assets/Sprites/Effects/Broken_Screen_Crack.png";

void BuildBrokenScreenPopup(engine::SceneObject& root);
// Fills `root` (a full-screen object) with the overlay; it starts its countdown whenever it is activated.
void BuildBrokenScreenOverlay(engine::SceneObject& root);

// Registers the popup under "BrokenScreenPopup".
void RegisterBrokenScreenPopup(engine::PopupDatabase& popups);

}  // namespace content
