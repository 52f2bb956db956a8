/*
 * Fills the title and message in two ways: literal text goes to a label through SetText, and a
 * term key goes to the localization binding. SetBindings has to come before a term key, which is
 * otherwise only logged and dropped, and before literal text when no label was assigned.
 */
#include "app/views/CommonMessagePopup.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {
namespace {

// WeakRef needs an object to refer to, so null becomes an empty pointer, which the setters treat
// as a missing binding.
std::weak_ptr<engine::Localize> WeakOf(engine::Localize* binding) {
  return binding != nullptr ? engine::WeakRef(*binding) : std::weak_ptr<engine::Localize>{};
}

}  // namespace

void CommonMessagePopup::SetBindings(engine::Localize* titleLocalize, engine::Localize* messageLocalize) {
  _titleLocalize = WeakOf(titleLocalize);
  _messageLocalize = WeakOf(messageLocalize);
}

void CommonMessagePopup::SetText(std::weak_ptr<engine::Label>& label, const std::weak_ptr<engine::Localize>& binding,
                                 const std::string& text, const char* what) {
  auto target = label.lock();
  if (!target) {
    if (auto source = binding.lock()) {
      if (auto* found = source->Object().GetComponent<engine::Label>()) {
        // The label is the caller's own member, so later calls find it without going through the
        // binding.
        label = engine::WeakRef(*found);
        target = label.lock();
      }
    }
  }
  if (!target) {
    engine::Log::Warning(std::string("[CommonMessagePopup] No ") + what + " label to show the text in");
    return;
  }
  // This switches the whole object, so a binding on the same object goes inactive with the label.
  target->Object().SetActive(!text.empty());
  target->text = text;
}

void CommonMessagePopup::SetTitleText(const std::string& title) { SetText(titleText, _titleLocalize, title, "title"); }

void CommonMessagePopup::SetMessageText(const std::string& message) {
  SetText(messageText, _messageLocalize, message, "message");
}

void CommonMessagePopup::SetTitleTermKey(const std::string& key) {
  if (auto binding = _titleLocalize.lock()) {
    binding->SetTerm(key);
  } else {
    engine::Log::Warning("[CommonMessagePopup] No title binding for the term " + key);
  }
}

void CommonMessagePopup::SetMessageTermKey(const std::string& key) {
  if (auto binding = _messageLocalize.lock()) {
    binding->SetTerm(key);
  } else {
    engine::Log::Warning("[CommonMessagePopup] No message binding for the term " + key);
  }
}

}  // namespace quelmar
