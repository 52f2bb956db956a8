/*
 * Checks a progress value that moves toward its target at a fixed speed and writes itself to a bar
 * and a label. The fixture binds both displays and runs one frame before each test. SetTarget
 * starts a gradual move that needs frames to pass, while SetValue takes effect at once.
 */
#include "engine/ui/ProgressTarget.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/EngineFixture.h"

namespace {

using engine::ProgressTarget;
using engine::SceneObject;

class ProgressTargetTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    SceneObject& object = SceneObject::Create("Loading");
    progress = &object.AddComponent<ProgressTarget>();
    bar = &object.AddComponent<engine::Image>();
    bar->type = engine::ImageType::Filled;
    label = &object.AddComponent<engine::Label>();
    progress->BindBar(*bar);
    progress->BindLabel(*label);
    progress->speed = 0.5f;  // two seconds for the whole bar
    RunFrames(1);            // started
  }
  ProgressTarget* progress = nullptr;
  engine::Image* bar = nullptr;
  engine::Label* label = nullptr;
};

TEST_F(ProgressTargetTest, MovesTowardTheTargetAtItsSpeedAndShowsOnBarAndLabel) {
  EXPECT_EQ(label->text, "0%");
  progress->SetTarget(0.25f);
  // 15 frames at 60 per second are 0.25 s, and at speed 0.5 that covers 0.125 of the bar. The
  // label rounds 12.5 up to 13.
  RunFrames(15);  // a quarter second: halfway there
  EXPECT_NEAR(progress->Value(), 0.125f, 1e-5f);
  EXPECT_NEAR(bar->FillAmount(), 0.125f, 1e-5f);
  EXPECT_EQ(label->text, "13%");

  int reached = 0;
  auto done = progress->onTargetReached.Subscribe([&] { ++reached; });
  // Twice the 15 frames still needed, so the extra ones would reveal an overshoot or a second
  // report.
  RunFrames(30);
  EXPECT_EQ(progress->Value(), 0.25f) << "never overshoots";
  EXPECT_EQ(reached, 1);

  progress->SetTarget(0.0f);
  // The way back takes 0.25 / 0.5 = 0.5 s, or 30 frames; one more absorbs rounding in the sums.
  RunFrames(31);
  EXPECT_EQ(progress->Value(), 0.0f) << "moves back down the same way";
}

TEST_F(ProgressTargetTest, KeepsValuesInsideTheBarAndCarriesAPrefix) {
  progress->SetTarget(7.0f);
  EXPECT_EQ(progress->Target(), 1.0f);
  progress->SetValue(-2.0f);
  EXPECT_EQ(progress->Value(), 0.0f);
  EXPECT_FALSE(progress->IsMoving());
  progress->SetPrefix("Loading ");
  progress->SetValue(0.42f);
  EXPECT_EQ(label->text, "Loading 42%");
}

TEST_F(ProgressTargetTest, RunsOnUnscaledTimeUnlessToldOtherwise) {
  // Scaled time now stands still, so the first 60 frames can move the value only by unscaled time:
  // 1 s at 0.5.
  Eng().GetTime().SetTimeScale(0);
  progress->SetTarget(1.0f);
  RunFrames(60);
  EXPECT_NEAR(progress->Value(), 0.5f, 1e-4f);
  progress->useUnscaledTime = false;
  RunFrames(60);
  EXPECT_NEAR(progress->Value(), 0.5f, 1e-4f);
}

}  // namespace
