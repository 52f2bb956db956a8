#pragma once
// The settings popup's template ("SettingPopup"): a panel with the title, a close button and the rows
// language, privacy policy and share, each bound to the matching action of SettingPopup. The product name
// and addresses come from the app's links settings.

#include "content/config/AppLinks.h"

namespace engine {
class PopupDatabase;
class SceneObject;
}  // namespace engine

namespace content {

void BuildSettingPopup(engine::SceneObject& root, const AppLinks& links);
// Registers the popup with the links of app-links.json.
void RegisterSettingPopup(engine::PopupDatabase& popups);

}  // namespace content
