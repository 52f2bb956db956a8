#pragma once
// A popup with a title and a message. Each text sits in a label that carries a localization binding;
// a text set directly shows its label only when it is not empty, and a term key set on a binding is
// translated by it.

#include <memory>
#include <string>

#include "engine/localization/Localize.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace quelmar {

class CommonMessagePopup : public engine::Component {
 public:
  // Set by the popup's template: the two bindings, and optionally the labels themselves (found on the
  // bindings' objects when absent).
  void SetBindings(engine::Localize* titleLocalize, engine::Localize* messageLocalize);
  std::weak_ptr<engine::Label> titleText;
  std::weak_ptr<engine::Label> messageText;

  void SetTitleText(const std::string& title);
  void SetMessageText(const std::string& message);
  void SetTitleTermKey(const std::string& key);
  void SetMessageTermKey(const std::string& key);

 private:
  static void SetText(std::weak_ptr<engine::Label>& label, const std::weak_ptr<engine::Localize>& binding,
                      const std::string& text, const char* what);

  std::weak_ptr<engine::Localize> _titleLocalize;
  std::weak_ptr<engine::Localize> _messageLocalize;
};

}  // namespace quelmar
