/*
 * Checks how a message popup puts texts and localization keys into its title and message. The
 * fixture hands the popup only the two localization bindings, each placed on the same object as
 * its label. A text therefore has to travel from the binding to the label beside it, while a term
 * key stops at the binding. Frames are never run, so the setters must take effect at once.
 */
#include "app/views/CommonMessagePopup.h"

#include <gtest/gtest.h>

#include "engine/localization/LabelBinding.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

class CommonMessagePopupTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::SceneObject& root = engine::SceneObject::Create("CommonMessagePopup");
    popup = &root.AddComponent<quelmar::CommonMessagePopup>();
    titleLabel = &engine::SceneObject::Create("Title", &root).AddComponent<engine::Label>();
    messageLabel = &engine::SceneObject::Create("Message", &root).AddComponent<engine::Label>();
    titleBinding = &titleLabel->Object().AddComponent<engine::Localize>();
    messageBinding = &messageLabel->Object().AddComponent<engine::Localize>();
    popup->SetBindings(titleBinding, messageBinding);
  }
  quelmar::CommonMessagePopup* popup = nullptr;
  engine::Label* titleLabel = nullptr;
  engine::Label* messageLabel = nullptr;
  engine::Localize* titleBinding = nullptr;
  engine::Localize* messageBinding = nullptr;
};

TEST_F(CommonMessagePopupTest, TextsFindTheirLabelsThroughTheBindingsAndShowOnlyWhenNotEmpty) {
  popup->SetTitleText("No ads right now");
  // An empty text switches the label's whole object off instead of leaving a blank label; the
  // later non-empty text must switch it on again.
  popup->SetMessageText("");
  EXPECT_EQ(titleLabel->text, "No ads right now");
  EXPECT_TRUE(titleLabel->Object().ActiveSelf());
  EXPECT_FALSE(messageLabel->Object().ActiveSelf());

  popup->SetMessageText("Try again later");
  EXPECT_EQ(messageLabel->text, "Try again later");
  EXPECT_TRUE(messageLabel->Object().ActiveSelf());
  // The fixture never assigns titleText, so the popup itself must have stored the label it found.
  EXPECT_EQ(popup->titleText.lock().get(), titleLabel) << "the label found is kept";
}

TEST_F(CommonMessagePopupTest, TermKeysGoToTheBindings) {
  popup->SetTitleTermKey("key_ads_unavail");
  popup->SetMessageTermKey("key_try_again");
  EXPECT_EQ(titleBinding->Term(), "key_ads_unavail");
  EXPECT_EQ(messageBinding->Term(), "key_try_again");
}

TEST_F(CommonMessagePopupTest, WithoutBindingsOrLabelsNothingBreaks) {
  // This popup gets neither labels nor bindings, so each setter has nowhere to write. The title
  // text leaves a log line, while the term key is only required not to throw.
  auto& bare = engine::SceneObject::Create("Bare").AddComponent<quelmar::CommonMessagePopup>();
  EXPECT_NO_THROW(bare.SetTitleText("x"));
  EXPECT_NO_THROW(bare.SetMessageTermKey("y"));
  EXPECT_TRUE(log.Contains("[CommonMessagePopup] No title label to show the text in"));
}

}  // namespace
