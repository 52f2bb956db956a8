/*
 * Checks the sound synthesiser through the samples it returns, without writing a file. Each recipe
 * is run with no numbers of its own and must be audible, in range, short and repeatable; further
 * tests cover refusal of an unknown recipe, seamless loops and the effect of the numbers on a
 * gunshot.
 */
#include "content/generator/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "content/generator/WavFile.h"

namespace {

using content::generator::SoundRecipe;
using content::generator::SynthesizeSound;

// Address and file are placeholders that the checks never look at. An empty map makes the recipe
// run on its own defaults.
SoundRecipe Recipe(std::string name, std::map<std::string, float, std::less<>> numbers = {}) {
  SoundRecipe recipe;
  recipe.address = "Assets/SFX/Test.wav";
  recipe.file = "test.wav";
  recipe.recipe = std::move(name);
  recipe.numbers = std::move(numbers);
  return recipe;
}

// Root mean square, used as a measure of loudness. The sum is kept in double so that many small
// squares are not lost. An empty input would divide zero by zero and give NaN, so callers make
// sure there are samples.
float Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

class AssetGenRecipeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AssetGenRecipeTest, IsAudibleWithinRangeAndTheSameEachTime) {
  const auto samples = SynthesizeSound(Recipe(GetParam()));
  ASSERT_FALSE(samples.empty());
  EXPECT_GT(Rms(samples), 0.02f);
  // A fatal check, so one bad recipe reports its first sample out of range instead of thousands.
  for (float s : samples) ASSERT_LE(std::abs(s), 1.0f);
  EXPECT_LT(samples.size(), static_cast<std::size_t>(2 * content::generator::SAMPLE_RATE));
  // Exact equality of two runs: any noise in a recipe has to come out the same each time.
  EXPECT_EQ(samples, SynthesizeSound(Recipe(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(AllRecipes, AssetGenRecipeTest,
                         ::testing::Values("gunshot", "reload", "empty-click", "zap-loop", "zap-start", "clipper-loop",
                                           "beep", "tick", "explosion", "tap"),
                         [](const auto& info) {
                           // GoogleTest does not accept a hyphen in a test name, so "empty-click"
                           // becomes "empty_click".
                           std::string name = info.param;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

TEST(AssetGenSoundSynthTest, AnUnknownRecipeIsRefused) {
  EXPECT_THROW(SynthesizeSound(Recipe("kazoo")), std::invalid_argument);
}

TEST(AssetGenSoundSynthTest, LoopsLastExactlyTheirLengthAndJoinSmoothly) {
  for (const char* name : {"zap-loop", "clipper-loop"}) {
    const auto loop = SynthesizeSound(Recipe(name, {{"length", 0.8f}}));
    ASSERT_EQ(loop.size(), static_cast<std::size_t>(0.8f * content::generator::SAMPLE_RATE)) << name;
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
    // When the loop repeats, the last sample is followed by the first. That jump may be no larger
    // than the largest one between neighbours inside the loop, otherwise the seam would be heard
    // as a click.
    EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep) << name;
  }
}

TEST(AssetGenSoundSynthTest, GunKindsSoundDifferent) {
  const auto pistol = SynthesizeSound(Recipe("gunshot", {{"boomHz", 160}, {"tailDecay", 0.2f}, {"length", 0.7f}}));
  const auto shotgun = SynthesizeSound(Recipe("gunshot", {{"boomHz", 80}, {"tailDecay", 0.5f}, {"length", 1.4f}}));
  EXPECT_NE(pistol.size(), shotgun.size());
  // The shotgun's tail carries on well after the pistol's has died.
  const std::size_t at = content::generator::SAMPLE_RATE / 2;
  const std::vector<float> pistolTail(pistol.begin() + static_cast<long>(at), pistol.end());
  // Both windows start at 0.5 s and cover the same 0.2 s, the rest of the 0.7 s pistol. Taking the
  // shotgun to its end at 1.4 s would average in more of its fading tail and make the comparison
  // unfair.
  const std::vector<float> shotgunTail(shotgun.begin() + static_cast<long>(at), shotgun.begin() + static_cast<long>(at + pistolTail.size()));
  EXPECT_GT(Rms(shotgunTail), Rms(pistolTail) * 2.0f);
}

}  // namespace
