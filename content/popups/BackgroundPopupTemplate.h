#pragma once
// The gun screen's background popup ("BackgroundPopup"): ten thumbnails, two to a row, and a close button.

namespace engine {
class PopupDatabase;
class SceneObject;
class RecyclingListCell;
}  // namespace engine

namespace content {

void BuildBackgroundPopup(engine::SceneObject& root);
engine::RecyclingListCell& BuildBackgroundRow(engine::SceneObject& parent);
void RegisterBackgroundPopup(engine::PopupDatabase& popups);

}  // namespace content
