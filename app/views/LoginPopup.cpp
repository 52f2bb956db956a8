/*
 * Gives each entry its content type and placeholder at start; an entry that is unset or gone is
 * skipped.
 */
#include "app/views/LoginPopup.h"

namespace quelmar {

void LoginPopup::OnStart() {
  if (auto email = emailInput.lock()) {
    email->contentType = engine::InputContentType::EmailAddress;
    email->placeholder = "Enter username or email";
  }
  if (auto password = passwordInput.lock()) {
    password->contentType = engine::InputContentType::Password;
    password->placeholder = "Enter Password";
  }
}

}  // namespace quelmar
