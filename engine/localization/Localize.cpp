/*
 * Translates a primary and a secondary term and hands the results to setters. Term changes and,
 * while enabled, the manager's localize event lead to LocalizeNow, which stores both translations,
 * runs the setters and then publishes its own event.
 */
#include "engine/localization/Localize.h"

#include <utility>

#include "engine/localization/LocalizationManager.h"

namespace engine {

Localize::Localize(std::string term, std::string secondaryTerm)
    : _term(std::move(term)), _secondaryTerm(std::move(secondaryTerm)) {}

void Localize::SetTerm(std::string term) {
  _term = std::move(term);
  LocalizeNow();
}

void Localize::SetSecondaryTerm(std::string secondaryTerm) {
  _secondaryTerm = std::move(secondaryTerm);
  LocalizeNow();
}

void Localize::SetTerms(std::string term, std::string secondaryTerm) {
  _term = std::move(term);
  _secondaryTerm = std::move(secondaryTerm);
  LocalizeNow();
}

void Localize::SetTextSetter(TextSetter setter) {
  _textSetter = std::move(setter);
  // Only the setter is called: the stored translation stays as it was and no event is raised.
  if (_textSetter && !_term.empty()) _textSetter(LocalizationManager::Translate(_term));
}

void Localize::SetSecondarySetter(TextSetter setter) {
  _secondarySetter = std::move(setter);
  if (!_secondarySetter || _secondaryTerm.empty()) return;
  if (auto secondary = LocalizationManager::GetTranslation(_secondaryTerm)) _secondarySetter(*secondary);
}

void Localize::LocalizeNow() {
  const std::uint64_t generation = ++_generation;
  _translation = _term.empty() ? std::string() : LocalizationManager::Translate(_term);
  _secondaryTranslation = _secondaryTerm.empty() ? std::nullopt : LocalizationManager::GetTranslation(_secondaryTerm);

  // Setters get copies: one may change the terms, which re-translates and replaces the members.
  if (_textSetter && !_term.empty()) {
    const std::string text = _translation;
    _textSetter(text);
    // Say this run is generation 5 and the setter calls SetTerm: run 6 applies its texts and
    // publishes, then this one sees 5 != 6 and stops, so the old secondary text is not applied
    // over the new one.
    if (generation != _generation) return;
  }
  if (_secondarySetter && _secondaryTranslation) {
    const std::string secondary = *_secondaryTranslation;
    _secondarySetter(secondary);
    if (generation != _generation) return;
  }
  _onLocalize.Publish();
}

Subscription Localize::SubscribeOnLocalize(std::function<void()> handler) {
  return _onLocalize.Subscribe(std::move(handler));
}

void Localize::OnEnabled() {
  // Subscribed only while enabled; the callback captures this, so OnDisabled must end it.
  _languageSubscription = LocalizationManager::SubscribeOnLocalize([this] { LocalizeNow(); });
  LocalizeNow();
}

void Localize::OnDisabled() { _languageSubscription.Dispose(); }

}  // namespace engine
