/*
 * Checks that an image holds its fill amount between 0 and 1, and that setting a sprite by asset
 * or by name leaves no trace of the other way.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

class ImageTest : public testsupport::EngineTest {
 protected:
  engine::Image& image = engine::SceneObject::Create("Bar").AddComponent<engine::Image>();
};

TEST_F(ImageTest, FillAmountStaysWithinTheBar) {
  image.SetFillAmount(0.3f);
  EXPECT_EQ(image.FillAmount(), 0.3f);
  image.SetFillAmount(1.7f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(-0.2f);
  EXPECT_EQ(image.FillAmount(), 0.0f);
  // NaN compares false with both bounds, so a clamp built on comparisons alone could let it
  // through.
  image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(image.FillAmount(), 0.0f);
}

TEST_F(ImageTest, ASpriteFromTheCatalogueReplacesANamedOneAndTheOtherWayRound) {
  auto asset = std::make_shared<engine::Sprite>("Atlas/Previews", "Gun_3", "previews.png",
                                                engine::PixelRect{0, 0, 64, 32}, 0, 0);
  image.SetSprite(asset, true);
  EXPECT_EQ(image.sprite, "Gun_3");
  EXPECT_EQ(image.spriteAsset, asset);
  EXPECT_TRUE(image.preserveAspect);

  image.SetSprite("Backgrounds/bg_1", false);
  // An asset left over from the first call would contradict the name just set.
  EXPECT_EQ(image.spriteAsset, nullptr);
  EXPECT_FALSE(image.preserveAspect);
}

}  // namespace
