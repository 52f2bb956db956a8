// The one-purpose widgets: a button's click sound, the scene-reload button, the spark on a fill bar, the
// idle-then-play animation starter and the dropdown logger.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/assets/AddressableLoader.h"
#include "app/ui/AutoPlayAnim.h"
#include "app/ui/ButtonClickSound.h"
#include "app/ui/ButtonReset.h"
#include "app/ui/DropdownTime.h"
#include "app/ui/FillValue.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/CatalogueFolder.h"
#include "engine/media/SkeletalAnimation.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/SoundManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

// The same address registers the clip, is set on the button and is looked for in the play history.
constexpr const char* CLICK = "Assets/SFX/UI/Button_Click.wav";

class ButtonClickSoundTest : public testsupport::EngineTest {
 protected:
  // The loader and sound manager are shared by the whole process, so they are reset first;
  // otherwise plays from an earlier test would be counted. The clip is added to the folder before
  // the folder is opened as the current catalogue.
  ButtonClickSoundTest() : folder(engine::CatalogueFolder::Temporary("quelmar-click")) {
    quelmar::AddressableLoader::ResetForTests();
    engine::SoundManager::Instance().ResetForTests();
    folder.WriteFile("click.wav");
    folder.AddSound(CLICK, "click.wav", 0.1);
    engine::AssetCatalogue::SetCurrent(folder.Open());
  }
  // Withdraws the catalogue while its temporary folder still exists, as members are destroyed only
  // after this body, and leaves clean shared state for the next test.
  ~ButtonClickSoundTest() override {
    engine::AssetCatalogue::SetCurrent(nullptr);
    quelmar::AddressableLoader::ResetForTests();
    engine::SoundManager::Instance().ResetForTests();
  }

  // A button with the sound component, set up asleep and then woken.
  engine::Button& MakeButton(bool withButton, bool playClickSound, const std::string& sound) {
    auto& object = engine::SceneObject::Create("button");
    object.SetActive(false);
    // The sound component looks for its button when it wakes, so leaving the button out here makes
    // it wake without one.
    engine::Button* button = withButton ? &object.AddComponent<engine::Button>() : nullptr;
    auto& clickSound = object.AddComponent<quelmar::ButtonClickSound>();
    clickSound.playClickSound = playClickSound;
    // An empty string leaves the reference unset, which is the case of a button with no sound
    // chosen.
    if (!sound.empty()) clickSound.sound = engine::AssetReference(sound);
    component = &clickSound;
    object.SetActive(true);
    RunFrames(2);  // the clip arrives on a later frame
    // A button added now comes too late for the sound component to register with, but gives the
    // test something to tap.
    return button != nullptr ? *button : object.AddComponent<engine::Button>();
  }
  // Counts the plays since the last reset, as the constructor clears the manager before each test.
  std::size_t Plays() const { return engine::SoundManager::Instance().History().size(); }

  engine::CatalogueFolder folder;
  quelmar::ButtonClickSound* component = nullptr;
};

TEST_F(ButtonClickSoundTest, EveryPointerUpPlaysTheSoundOnce) {
  engine::Button& button = MakeButton(true, true, CLICK);
  ASSERT_TRUE(component->IsLoaded());
  button.PointerDown();
  EXPECT_EQ(Plays(), 0u);
  button.PointerUp(false);  // a finger lifted off the button still makes the sound
  // A tap includes its own pointer-up, so together with the release above the count comes to two.
  button.Tap();
  ASSERT_EQ(Plays(), 2u);
  EXPECT_EQ(engine::SoundManager::Instance().History().back().address, CLICK);
  EXPECT_EQ(engine::SoundManager::Instance().History().back().group, engine::SoundGroup::UI);
}

struct SilentCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  std::string name;
  bool withButton;
  bool playClickSound;
  std::string sound;
};

class ButtonClickSoundSilentTest : public ButtonClickSoundTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(ButtonClickSoundSilentTest, RegistersNothing) {
  const SilentCase& c = GetParam();
  engine::Button& button = MakeButton(c.withButton, c.playClickSound, c.sound);
  // The refusal is checked in itself, since silence after the tap could also come from a clip that
  // failed to load.
  EXPECT_FALSE(component->IsRegistered());
  button.Tap();
  EXPECT_EQ(Plays(), 0u);
}

// In each case one condition for the sound is missing while the other two hold, so each of them is
// shown to be required.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonClickSoundSilentTest,
                         ::testing::Values(SilentCase{"SwitchedOff", true, false, CLICK},
                                           SilentCase{"NoSound", true, true, ""},
                                           SilentCase{"NoButtonWhenItWoke", false, true, CLICK}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ButtonClickSoundTest, AMissingClipLeavesTheButtonWorkingSilently) {
  // This address is not in the catalogue, so loading fails; the click must still reach its other
  // listeners.
  engine::Button& button = MakeButton(true, true, "Assets/SFX/UI/Missing.wav");
  int clicks = 0;
  auto subscription = button.onClick.Subscribe([&] { ++clicks; });
  button.Tap();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Plays(), 0u);
}

using ButtonResetTest = testsupport::EngineTest;

TEST_F(ButtonResetTest, AClickReloadsTheActiveScene) {
  int builds = 0;
  // The scene manager runs this builder at each load, so the counter tells a real reload from a
  // scene that was merely kept.
  Eng().Scenes().RegisterScene("Stage", [&builds] {
    ++builds;
    auto& object = engine::SceneObject::Create("reset");
    // Asleep until openGunViewButton is set, so that the reset component finds its button when it
    // wakes.
    object.SetActive(false);
    auto& button = object.AddComponent<engine::Button>();
    object.AddComponent<quelmar::ButtonReset>().openGunViewButton = button.WeakSelf<engine::Button>();
    object.SetActive(true);
  });
  Eng().Scenes().LoadScene("Stage");
  RunFrames(1);
  ASSERT_EQ(builds, 1);
  ASSERT_EQ(Eng().Scenes().ActiveScene().Roots().size(), 1u);
  engine::SceneObject* first = Eng().Scenes().ActiveScene().Roots()[0].get();
  // The raw pointer above dies with the reload, so the old object is followed through a weak one,
  // whose expiry proves it was destroyed and not reused.
  std::weak_ptr<engine::SceneObject> old = first->Weak();

  first->GetComponent<engine::Button>()->Tap();
  // The tap only asks for the reload; frames have to run before the old scene is gone and the new
  // one built.
  RunFrames(2);
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(Eng().Scenes().ActiveScene().Name(), "Stage");
}

class FillValueTest : public testsupport::EngineTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(FillValueTest, PutsTheSparkAlongTheBarByTheFillAmount) {
  auto& object = engine::SceneObject::Create("bar");
  object.SetActive(false);
  auto& image = object.AddComponent<engine::Image>();
  auto& sparkObject = engine::SceneObject::Create("fireSpark", &object);
  auto& spark = sparkObject.AddComponent<engine::RectTransform>();
  // A starting place off zero on both axes shows that waking records the spark's position, and
  // that the later update replaces x and y alike.
  spark.anchoredPosition = {40.0f, 12.0f};
  auto& fill = object.AddComponent<quelmar::FillValue>();
  fill.fireSpark = spark.WeakSelf<engine::RectTransform>();
  fill.imageContent = image.WeakSelf<engine::Image>();
  object.SetActive(true);
  EXPECT_EQ(fill.fireSparkPosition, (engine::Vec2{40.0f, 12.0f}));

  image.SetFillAmount(GetParam().first);
  RunFrames(1);
  // The spark's x is -650 times the fill amount, so half full gives -325. Its y is set to 0,
  // whatever it was before.
  EXPECT_EQ(spark.anchoredPosition, (engine::Vec2{GetParam().second, 0.0f}));
  EXPECT_EQ(fill.fireSparkPosition, spark.anchoredPosition);
}

INSTANTIATE_TEST_SUITE_P(Fills, FillValueTest,
                         ::testing::Values(std::pair{0.0f, 0.0f}, std::pair{0.5f, -325.0f}, std::pair{1.0f, -650.0f}));

class AutoPlayAnimTest : public testsupport::EngineTest {
 protected:
  // A rig with its two animations, each longer than the frames a test looks at.
  engine::SkeletalAnimation& MakeCharacter() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->AddSkin("default", {{"pose", engine::SkinPicture{"Pose", nullptr}}});
    data->AddAnimation("idle", engine::AnimationClip{{{"pose", 1.0}}});
    data->AddAnimation("play", engine::AnimationClip{{{"pose", 1.0}}});
    object = &engine::SceneObject::Create("character");
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>();
    auto& player = object->AddComponent<engine::SkeletalAnimation>();
    player.skeletonData = data;
    object->AddComponent<quelmar::AutoPlayAnim>().skeletonAnimation = player.WeakSelf<engine::SkeletalAnimation>();
    return player;
  }
  engine::SceneObject* object = nullptr;
};

TEST_F(AutoPlayAnimTest, PlaysIdleAtOnceAndPlayTwoFramesLaterEachTimeItWakes) {
  engine::SkeletalAnimation& player = MakeCharacter();
  // The second round starts with "play" as the last animation, so it shows that waking restarts
  // the whole sequence from idle.
  for (int wake = 0; wake < 2; ++wake) {
    object->SetActive(true);
    EXPECT_EQ(player.CurrentAnimation(), "idle");
    EXPECT_TRUE(player.IsPlaying());
    // After one frame the switch is still pending; it comes on the second.
    RunFrames(1);
    EXPECT_EQ(player.CurrentAnimation(), "idle");
    RunFrames(1);
    EXPECT_EQ(player.CurrentAnimation(), "play");
    object->SetActive(false);
  }
}

TEST_F(AutoPlayAnimTest, PutToSleepBeforePlayItStaysIdle) {
  engine::SkeletalAnimation& player = MakeCharacter();
  object->SetActive(true);
  RunFrames(1);
  // Sleep comes one frame before the switch is due. The three frames that follow would pass that
  // point, so the pending switch must have been dropped.
  object->SetActive(false);
  RunFrames(3);
  EXPECT_EQ(player.CurrentAnimation(), "idle");
}

using DropdownTimeTest = testsupport::EngineTest;

TEST_F(DropdownTimeTest, LogsEveryNewChoice) {
  auto& object = engine::SceneObject::Create("dropdown");
  object.SetActive(false);
  auto& dropdown = object.AddComponent<engine::Dropdown>();
  dropdown.options = {"Off", "5s", "10s"};
  object.AddComponent<quelmar::DropdownTime>().mP_Dropdown = dropdown.WeakSelf<engine::Dropdown>();
  object.SetActive(true);

  // The log carries the option's index and not its text: choosing "10s" gives "Value: 2".
  dropdown.SetValue(2);
  dropdown.SetValue(2);  // no change, no line
  // Index 0 is a choice like the others and gets its line too.
  dropdown.SetValue(0);
  EXPECT_EQ(log.Count("Value: 2"), 1u);
  EXPECT_EQ(log.Count("Value: 0"), 1u);
}

}  // namespace
