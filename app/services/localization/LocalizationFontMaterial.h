#pragma once
// Gives a translated label the font material its language's script needs (Latin, Vietnamese, Cyrillic,
// Devanagari), loading it by address whenever the label's binding re-translates.
//
// Loads finish on later frames and are never cancelled; when several are under way (the language
// changed twice in quick succession), only the last one asked for is applied, so the label always ends
// with the material of the language now in use.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/FontMaterial.h"
#include "engine/localization/Localize.h"
#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Label.h"

namespace quelmar {

class LocalizationFontMaterial : public engine::Component {
 public:
  LocalizationFontMaterial() = default;
  // For labels made in code: the fields are in place before the component is first enabled.
  LocalizationFontMaterial(std::weak_ptr<engine::Label> label, std::weak_ptr<engine::Localize> binding,
                           int materialType = 0)
      : fontMaterialType(materialType), text(std::move(label)), textLocalize(std::move(binding)) {}

  // Set in the template. 0 selects the common material of the language; no other kind has materials.
  int fontMaterialType = 0;
  std::weak_ptr<engine::Label> text;
  std::weak_ptr<engine::Localize> textLocalize;

  // The common material of a language code ("en-US", "pt", "es", "vi", "ru", "hi", compared exactly), or
  // empty for any other code or kind.
  static std::string MaterialAddress(std::string_view languageCode, int fontMaterialType = 0);

  // Loads the material at `fontMatPath` (group Font) and gives it to the label when it arrives, unless a
  // later call was made meanwhile. A material that cannot be loaded leaves the label as it is.
  void SetMaterial(const std::string& fontMatPath);

 protected:
  // Also applies the current language's material at once: the binding may have translated before this
  // component started to listen.
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnLocalize();
  // The material, or null when it could not be loaded (logged).
  static engine::Task<std::shared_ptr<engine::FontMaterial>> Load(std::string address);

  engine::Subscription _localizeSubscription;
  std::uint64_t _lastRequest = 0;
};

}  // namespace quelmar
