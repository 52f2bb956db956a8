#pragma once
// The popup templates of the launch flow and of the view controller: the language popup, the
// lost-connection popup and the small loading popup, each a builder that fills a fresh popup root.

#include <string_view>

namespace engine {
class PopupDatabase;
class SceneObject;
}  // namespace engine

namespace content {

// The language items the popup lists, in order: code, the language's own name, and the font material
// its caption is drawn with (each caption is written in its own script, whatever the app's language).
struct LanguageChoice {
  std::string_view code;
  std::string_view name;
  std::string_view fontMaterial;
};
extern const LanguageChoice LANGUAGE_CHOICES[6];

void BuildLanguagePopup(engine::SceneObject& root);
void BuildLostInternetPopup(engine::SceneObject& root);
void BuildMiniLoadingPopup(engine::SceneObject& root);

// Registers the three under "LanguagePopup", "LostInternetPopup" and "MiniLoadingPopup".
void RegisterLaunchPopups(engine::PopupDatabase& popups);

}  // namespace content
