#pragma once
// Puts a translated word in front of a progress value label ("Loading 42%"), once, when the label is
// first activated.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/ProgressTarget.h"

namespace quelmar {

class ProgressTargetLocalize : public engine::Component {
 public:
  explicit ProgressTargetLocalize(std::string localizedTerm = {}) : _localizedString(std::move(localizedTerm)) {}

  const std::string& LocalizedTerm() const { return _localizedString; }
  void SetLocalizedTerm(std::string term) { _localizedString = std::move(term); }

 protected:
  // On the first frame, so the progress target built beside it on the same object is there.
  void OnStart() override;

 private:
  std::string _localizedString;
  std::weak_ptr<engine::ProgressTarget> _target;
};

}  // namespace quelmar
