#pragma once
// The bomb's explosion popup ("BombExplosionPopup"): the explosion clip over the whole screen with a
// crack across the glass, and the play-again button that appears once the clip has ended.

namespace engine {
class PopupDatabase;
class SceneObject;
}  // namespace engine

namespace content {

void BuildBombExplosionPopup(engine::SceneObject& root);
void RegisterBombExplosionPopup(engine::PopupDatabase& popups);

}  // namespace content
