#pragma once
// The localization binding of one label: a primary term (the label's text) and a secondary term (the
// font material the language needs), re-translated whenever the language changes and whenever a term
// changes. The binding knows no label type: it hands the texts to setters given by the label's owner.
//
// The primary text follows the manager's rule (a term without a translation shows the term itself);
// an empty primary term leaves the label alone. A secondary term is applied only when it has a
// translation, since its term is no usable font address. While the component is disabled it does not
// follow language changes; it catches up when it is enabled again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/messaging/Signal.h"
#include "engine/messaging/Subscription.h"
#include "engine/scene/Component.h"

namespace engine {

class Localize : public Component {
 public:
  using TextSetter = std::function<void(const std::string&)>;

  Localize() = default;
  explicit Localize(std::string term, std::string secondaryTerm = {});

  const std::string& Term() const { return _term; }
  const std::string& SecondaryTerm() const { return _secondaryTerm; }
  // Each re-translates at once, enabled or not, so the caller can read the new text right away.
  void SetTerm(std::string term);
  void SetSecondaryTerm(std::string secondaryTerm);
  void SetTerms(std::string term, std::string secondaryTerm);

  // A setter is called at once with the current translation (when there is one), then on every
  // re-translation. An empty setter detaches.
  void SetTextSetter(TextSetter setter);
  void SetSecondarySetter(TextSetter setter);

  // Translates both terms now, applies them and raises this binding's localize event.
  void LocalizeNow();
  // The primary text last applied (empty while the primary term is empty).
  const std::string& Translation() const { return _translation; }
  // The secondary text last applied, or nothing when the secondary term has no translation.
  const std::optional<std::string>& SecondaryTranslation() const { return _secondaryTranslation; }

  // Called after every re-translation of this binding, once the setters have run.
  Subscription SubscribeOnLocalize(std::function<void()> handler);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::string _term;
  std::string _secondaryTerm;
  TextSetter _textSetter;
  TextSetter _secondarySetter;
  std::string _translation;
  std::optional<std::string> _secondaryTranslation;
  // Counts re-translations, so one started by a setter makes the outer one stop applying stale texts.
  std::uint64_t _generation = 0;
  Subscription _languageSubscription;
  Signal<> _onLocalize;
};

}  // namespace engine
