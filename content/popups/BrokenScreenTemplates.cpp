/*
 * Two builders share one cracked-glass sprite. The popup stretches it on a child, puts a close
 * button over it and fades in and out, while the overlay draws it on the given root itself and
 * leaves the rest to BrokenScreenView. The popup alone is registered by name here; the overlay is
 * built by a direct call.
 */
#include "content/popups/BrokenScreenTemplates.h"

#include <string>

#include "app/modes/common/BrokenScreenPopup.h"
#include "app/modes/common/BrokenScreenView.h"
#include "app/views/CustomUIPopup.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/ui/PopupDatabase.h"

namespace content {

void BuildBrokenScreenPopup(engine::SceneObject& root) {
  auto& popup = root.AddComponent<quelmar::CustomUIPopup>();
  popup.showAnimation = {engine::ViewAnimationKind::Fade, 0.05, 1.0f};
  popup.hideAnimation = {engine::ViewAnimationKind::Fade, 0.2, 1.0f};
  auto& glass = kit::Stretched(root, "glass");
  kit::AddImage(glass, BROKEN_SCREEN_SPRITE);
  // Added after the glass so that it draws on top. The negative offsets move it inwards from the
  // top right corner, 110 left and 150 down.
  auto& button =
      kit::IconButton(root, "closeButton", sprites::ICON_CLOSE, {1.0f, 1.0f}, 150.0f, {-110.0f, -150.0f}, kit::CORAL);
  auto& component = root.AddComponent<quelmar::BrokenScreenPopup>();
  component.closeButton = button.WeakSelf<engine::Button>();
}

void BuildBrokenScreenOverlay(engine::SceneObject& root) {
  kit::StretchRect(root);
  kit::AddImage(root, BROKEN_SCREEN_SPRITE);
  root.AddComponent<quelmar::BrokenScreenView>();
}

void RegisterBrokenScreenPopup(engine::PopupDatabase& popups) {
  popups.Register(std::string(BROKEN_SCREEN_POPUP_NAME), BuildBrokenScreenPopup);
}

}  // namespace content
