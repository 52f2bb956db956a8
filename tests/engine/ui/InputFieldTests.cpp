/*
 * Checks that an input field masks and limits its text by letters rather than by UTF-8 bytes.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

class InputFieldTest : public testsupport::EngineTest {
 protected:
  engine::InputField& field = engine::SceneObject::Create("Entry").AddComponent<engine::InputField>();
};

TEST_F(InputFieldTest, ShowsThePlaceholderWhileEmptyAndMasksPasswordsPerLetter) {
  field.placeholder = "Enter Password";
  EXPECT_EQ(field.DisplayText(), "Enter Password");
  field.contentType = engine::InputContentType::Password;
  field.SetText("mật");  // three letters, five bytes
  EXPECT_EQ(field.DisplayText(), "***");
}

TEST_F(InputFieldTest, CharacterLimitCutsBetweenLetters) {
  field.characterLimit = 2;
  // The first letter alone takes three bytes in UTF-8, so a limit of 2 counted in bytes would
  // split it.
  field.SetText("ếch");
  EXPECT_EQ(field.Text(), "ếc");
}

}  // namespace
