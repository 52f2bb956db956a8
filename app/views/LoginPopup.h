#pragma once
// A login form: when it starts it sets up its two entries, an e-mail entry and a masked password entry.
// No flow of the app opens it.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"

namespace quelmar {

class LoginPopup : public engine::Component {
 public:
  std::weak_ptr<engine::InputField> emailInput;
  std::weak_ptr<engine::InputField> passwordInput;

 protected:
  void OnStart() override;
};

}  // namespace quelmar
