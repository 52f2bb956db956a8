// The home tiles' captions, and the small button components of the home screen.

#include "app/home/ModeCellItem.h"

#include <gtest/gtest.h>

#include <string>

#include "app/home/SelectModeButton.h"
#include "app/home/SettingButton.h"
#include "app/views/CustomUIPopup.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/tween/Tween.h"
#include "tests/app/home/HomeFixture.h"

namespace {

using quelmar::ModeType;

// One row per mode. The mode also gives the name of the tile's object, through ModeTypeName, so
// the captions are the display texts and not the lookup key.
struct TileCaption {
  ModeType mode;
  std::string english;
  std::string vietnamese;
};

class ModeTileCaptionTest : public hometest::HomeTest, public ::testing::WithParamInterface<TileCaption> {};

TEST_P(ModeTileCaptionTest, ReadsTheModesTranslatedNameInTheFontOfTheLanguage) {
  engine::View& home = AddHome();
  const std::string tileName = quelmar::ModeCellItem::ModeTypeName(GetParam().mode);
  auto* tile = Child(home, tileName).GetComponent<quelmar::ModeCellItem>();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->modeType, GetParam().mode);
  // The reference is bound to the label in the scene and not to a copy of its text, so the checks
  // after the language switch read what the tile shows by then.
  const auto& label = *tile->modeSoundName.lock();
  EXPECT_EQ(label.text, GetParam().english);
  EXPECT_EQ(label.fontMaterial, "Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat");

  // No frame runs between the switch and the checks, so text and font must both follow the
  // language within this call.
  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  EXPECT_EQ(label.text, GetParam().vietnamese);
  EXPECT_EQ(label.fontMaterial, "Assets/Fonts/noto-sans-vi Material - Common.mat");
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTileCaptionTest,
                         ::testing::Values(TileCaption{ModeType::StunGun, "Stun Gun", "Súng điện"},
                                           TileCaption{ModeType::Gun, "Real Gun", "Súng thật"},
                                           TileCaption{ModeType::Bomb, "Time Bomb", "Bom hẹn giờ"},
                                           TileCaption{ModeType::HairClipper, "Hair Clipper", "Tông đơ cắt tóc"}),
                         [](const auto& info) { return quelmar::ModeCellItem::ModeTypeName(info.param.mode); });

// These names are used as object names and test suffixes, so they have no spaces, unlike the
// captions: "StunGun" here, "Stun Gun" on the tile. A value outside the enum falls back to its
// number, so 9 gives "9".
TEST(ModeCellItemNames, NameTheModesAsCodeWritesThem) {
  EXPECT_EQ(quelmar::ModeCellItem::ModeTypeName(ModeType::StunGun), "StunGun");
  EXPECT_EQ(quelmar::ModeCellItem::ModeTypeName(ModeType::HairClipper), "HairClipper");
  EXPECT_EQ(quelmar::ModeCellItem::ModeTypeName(static_cast<ModeType>(9)), "9");
}

class SettingButtonTest : public hometest::HomeTest {};

TEST_F(SettingButtonTest, OpensOneSettingsPopupAboveTheScreensForADoubleTap) {
  engine::View& home = AddHome();
  RunFrames(1);
  Tap(home, "settingButton");
  // The second tap lands 0.1 s after the first, while the first opening may still be under way.
  // The count of one below holds only if that tap adds no second popup.
  RunFor(0.1);
  Tap(home, "settingButton");
  RunFrames(4);

  auto& stack = quelmar::PopupStackManager::GetStack("None");
  ASSERT_EQ(stack.Count(), 1u);
  quelmar::CustomUIPopup* popup = stack.Popups().back();
  EXPECT_EQ(popup->PopupName(), "SettingPopup");
  EXPECT_EQ(popup->SortingOrder(), 3277);
}

class SelectModeButtonTest : public testsupport::EngineTest {
 protected:
  engine::SceneObject& Pulsing() {
    auto& object = engine::SceneObject::Create("button");
    object.AddComponent<quelmar::SelectModeButton>();
    return object;
  }
};

// The scale is still exactly 1 after 1.0 s, which is the delay. One swing takes 3 s: about 1.1 at
// 4.1 s, back to about 1.0 at 7.1 s, and growing again at 8.6 s. The z scale stays at 1 while x
// swells.
TEST_F(SelectModeButtonTest, SwellsAfterItsDelayBackAndForthWithoutEnd) {
  auto& object = Pulsing();
  RunFor(1.0);
  EXPECT_EQ(object.GetTransform().localScale, (engine::Vec3{1, 1, 1}));
  RunFor(0.1);
  RunFor(3.0);
  EXPECT_NEAR(object.GetTransform().localScale.x, 1.1f, 1e-3f);
  EXPECT_NEAR(object.GetTransform().localScale.z, 1.0f, 1e-6f);
  RunFor(3.0);
  EXPECT_NEAR(object.GetTransform().localScale.x, 1.0f, 1e-3f);
  RunFor(1.5);
  EXPECT_GT(object.GetTransform().localScale.x, 1.0f);
  // The tween is looked up by the object's address. It must still be there after a full swing out
  // and back.
  EXPECT_TRUE(engine::Tween::IsTweening(&object));
}

TEST_F(SelectModeButtonTest, StopsWhereItIsWhenDisabled) {
  auto& object = Pulsing();
  // At 2.6 s the button is partway through its first swing, so the frozen scale must lie strictly
  // between 1 and 1.1. Stopping at either end would not show that disabling neither resets nor
  // completes the pulse.
  RunFor(2.6);
  object.GetComponent<quelmar::SelectModeButton>()->SetEnabled(false);
  const engine::Vec3 stopped = object.GetTransform().localScale;
  EXPECT_GT(stopped.x, 1.0f);
  EXPECT_LT(stopped.x, 1.1f);
  RunFor(2.0);
  EXPECT_EQ(object.GetTransform().localScale, stopped);
  EXPECT_FALSE(engine::Tween::IsTweening(&object));
}

}  // namespace
