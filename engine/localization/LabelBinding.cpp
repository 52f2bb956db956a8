/*
 * Feeds a Localize component's two translations into a Label through setters, which run once when
 * installed if there is a text to apply and again on re-translation.
 */
#include "engine/localization/LabelBinding.h"

#include <memory>
#include <utility>

#include "engine/scene/SceneObject.h"

namespace engine {

void BindLabel(Localize& binding, Label& label) {
  std::weak_ptr<Label> weakLabel = label.WeakSelf<Label>();
  binding.SetTextSetter([weakLabel](const std::string& text) {
    // A label can be destroyed yet still owned elsewhere, so a successful lock alone is not
    // enough.
    if (auto target = weakLabel.lock(); target && !target->IsDestroyed()) target->text = text;
  });
  binding.SetSecondarySetter([weakLabel](const std::string& fontMaterial) {
    if (auto target = weakLabel.lock(); target && !target->IsDestroyed()) target->fontMaterial = fontMaterial;
  });
}

Localize& AddLocalize(Label& label, std::string term, std::string secondaryTerm) {
  auto& binding = label.Object().AddComponent<Localize>(std::move(term), std::move(secondaryTerm));
  BindLabel(binding, label);
  return binding;
}

}  // namespace engine
