/*
 * Checks that the login popup configures the two input fields assigned to it, giving each its
 * placeholder and hiding the typed password.
 */
#include "app/views/LoginPopup.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

class LoginPopupTest : public testsupport::EngineTest {};

TEST_F(LoginPopupTest, SetsUpAnEmailEntryAndAMaskedPasswordEntryWhenItStarts) {
  engine::SceneObject& root = engine::SceneObject::Create("LoginPopup");
  auto& login = root.AddComponent<quelmar::LoginPopup>();
  auto& email = engine::SceneObject::Create("Email", &root).AddComponent<engine::InputField>();
  auto& password = engine::SceneObject::Create("Password", &root).AddComponent<engine::InputField>();
  login.emailInput = email.WeakSelf<engine::InputField>();
  login.passwordInput = password.WeakSelf<engine::InputField>();
  // The fields are set up when the component starts, so they must be assigned before this frame
  // runs.
  RunFrames(1);
  EXPECT_EQ(email.placeholder, "Enter username or email");
  EXPECT_EQ(email.contentType, engine::InputContentType::EmailAddress);
  EXPECT_EQ(password.placeholder, "Enter Password");
  password.SetText("secret");
  // Six typed characters appear as six asterisks.
  EXPECT_EQ(password.DisplayText(), "******");
}

}  // namespace
