#pragma once
// One language of the language popup: its code, its caption, and the pieces shown only while it is
// selected or only while it is not. A tap marks the language as pending on the popup above it (or, with
// no popup above, switches the language at once).

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace quelmar {

class LanguageItemView : public engine::Component {
 public:
  // Set by the template.
  std::string languageCode;
  std::weak_ptr<engine::Label> text;
  engine::Color selectedTextColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color normalTextColor{0.5f, 0.5f, 0.5f, 1.0f};
  std::vector<std::weak_ptr<engine::SceneObject>> normalStateObjecs;
  std::vector<std::weak_ptr<engine::SceneObject>> selectedStateObjecs;

  // Against the current language (its code, or its name when the package reports no code).
  void RefreshState();
  void RefreshState(const std::string& selectedLanguageCode);
  // Selected exactly when `selectedLanguageCode` equals languageCode (case-sensitive).
  void SetSelectedState(const std::string& selectedLanguageCode);
  void OnClick();

  bool IsSelected() const { return _isSelected; }

  // The current language code, or the current language's name when there is no code.
  static std::string CurrentLanguageCodeOrName();

 protected:
  // The button is taken when the item is first activated; the template puts it on the item's object.
  void OnCreated() override;
  void OnEnabled() override;

 private:
  bool _isSelected = false;
  std::weak_ptr<engine::Button> _button;
};

}  // namespace quelmar
