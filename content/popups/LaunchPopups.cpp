/*
 * Ties three popup names from GameConstants to their builders, so the database can build these
 * popups by name once this has run.
 */
#include "content/popups/LaunchPopups.h"

#include <string>

#include "app/core/GameConstants.h"
#include "engine/ui/PopupDatabase.h"

namespace content {

void RegisterLaunchPopups(engine::PopupDatabase& popups) {
  using quelmar::GameConstants;
  popups.Register(std::string(GameConstants::LANGUAGE_POPUP), BuildLanguagePopup);
  popups.Register(std::string(GameConstants::POPUP_LOST_INTERNET_NAME), BuildLostInternetPopup);
  popups.Register(std::string(GameConstants::POPUP_MINILOADING_NAME), BuildMiniLoadingPopup);
}

}  // namespace content
