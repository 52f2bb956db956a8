// The effect colour: one colour for every picture of an effect.

#include "engine/media/ParticleColor.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

using engine::SceneObject;

class ParticleColorTest : public testsupport::EngineTest {};

TEST_F(ParticleColorTest, PaintsEveryGraphicBelowItIncludingHiddenOnesAndAgainOnEnable) {
  auto& bolt = SceneObject::Create("Bolt");
  auto& color = bolt.AddComponent<engine::ParticleColor>();
  auto& core = SceneObject::Create("Core", &bolt).AddComponent<engine::Image>();
  auto& glowObject = SceneObject::Create("Glow", &bolt);
  glowObject.SetActive(false);
  auto& glow = glowObject.AddComponent<engine::Image>();

  const engine::Color blue{0.3f, 0.6f, 1.0f, 1.0f};
  color.SetColor(blue);
  EXPECT_EQ(core.color, blue);
  EXPECT_EQ(glow.color, blue);

  core.color = engine::Color{1, 0, 0, 1};  // a picture swapped in with a colour of its own
  bolt.SetActive(false);
  bolt.SetActive(true);
  EXPECT_EQ(core.color, blue);
}

}  // namespace
