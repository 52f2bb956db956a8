/*
 * Checks the two controllers that keep the player's switches and the used items in JSON files.
 * Each test builds a controller over a fresh directory, publishes events on the broadcast channel
 * and reads the file back. No frames are run between publishing and reading, so the tests also
 * require that an event is handled and saved before Publish returns. A controller loads its record
 * on construction and listens until it is destroyed, so scopes in the tests stand for launches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/modes/common/GameViewController.h"
#include "app/services/settings/ItemDataController.h"
#include "app/services/settings/SettingController.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/storage/AppStorage.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

using nlohmann::json;
using quelmar::ItemDataController;
using quelmar::SettingController;
using quelmar::SoundType;
using quelmar::UseGunEvent;

class SettingsRecordsTest : public testsupport::EngineTest {
 protected:
  // Storage must point at the test directory before a controller is built, because construction
  // already reads and writes the record.
  SettingsRecordsTest() { engine::AppStorage::OpenIn(engine::Engine::Current(), dir.Path()); }

  // Parses the file afresh on each call and throws when the content is not valid JSON, so a check
  // sees what was saved and not what a controller holds in memory.
  json Stored(const char* name) const { return json::parse(engine::TempDirectory::ReadFile(dir.Path() / name)); }
  void Write(const char* name, const std::string& bytes) const {
    engine::TempDirectory::WriteFile(dir.Path() / name, bytes);
  }

  engine::TempDirectory dir;
};

TEST_F(SettingsRecordsTest, AMissingSettingFileStartsWithEverySwitchOnAndIsSaved) {
  SettingController controller;
  ASSERT_TRUE(controller.Data());
  EXPECT_EQ(*controller.Data(), (quelmar::SettingData{true, true, true, true}));
  EXPECT_EQ(Stored("setting.data"),
            (json{{"isSoundOn", true}, {"isFlashOn", true}, {"isVibrateOn", true}, {"isMusicOn", true}}));
}

// The sound switch goes off and on again between the two checks, while vibration stays off from
// the first group. This shows that a later save keeps the earlier changes to the other switches.
TEST_F(SettingsRecordsTest, EachToggleSetsItsOwnSwitchAndSavesTheWholeRecord) {
  SettingController controller;
  engine::BroadcastChannel::Publish(quelmar::ToggleSoundEvent{false});
  engine::BroadcastChannel::Publish(quelmar::ToggleVibrateEvent{false});
  EXPECT_EQ(Stored("setting.data"),
            (json{{"isSoundOn", false}, {"isFlashOn", true}, {"isVibrateOn", false}, {"isMusicOn", true}}));
  engine::BroadcastChannel::Publish(quelmar::ToggleFlashEvent{false});
  engine::BroadcastChannel::Publish(quelmar::ToggleMusicEvent{false});
  engine::BroadcastChannel::Publish(quelmar::ToggleSoundEvent{true});
  EXPECT_EQ(Stored("setting.data"),
            (json{{"isSoundOn", true}, {"isFlashOn", false}, {"isVibrateOn", false}, {"isMusicOn", false}}));
}

TEST_F(SettingsRecordsTest, StoredSwitchesAreLoadedAtStart) {
  Write("setting.data", R"({"isSoundOn": false, "isFlashOn": true, "isVibrateOn": false, "isMusicOn": true})");
  SettingController controller;
  EXPECT_EQ(*controller.Data(), (quelmar::SettingData{false, true, false, true}));
}

// The controller saves a record with sound on while it lives. If its subscription outlasted it,
// the event below would turn the stored value to false.
TEST_F(SettingsRecordsTest, AControllerThatIsGoneHearsNoMoreToggles) {
  { SettingController controller; }
  engine::BroadcastChannel::Publish(quelmar::ToggleSoundEvent{false});
  EXPECT_TRUE(Stored("setting.data")["isSoundOn"].get<bool>());
}

// The expected values put BOMB at kind 0 and GUN at kind 1, so GUN 4 gives 4 + 31 = 35. BOMB 31
// and GUN 0 both give 31, so the key is unique only while indexes stay below 31.
TEST(SoundIdTest, KeysAreTheIndexPlusThirtyOneTimesTheKind) {
  EXPECT_EQ(ItemDataController::SoundId(SoundType::GUN, 4), 35);
  EXPECT_EQ(ItemDataController::SoundId(SoundType::BOMB, 31), 31);
  EXPECT_EQ(ItemDataController::SoundId(SoundType::GUN, 0), 31) << "keys collide once an index reaches 31";
  EXPECT_EQ(ItemDataController::SoundId(SoundType::BOMB, 0), 0);
}

TEST_F(SettingsRecordsTest, UsingAnItemMarksItsKeyAndARestartKeepsIt) {
  {
    ItemDataController controller;
    EXPECT_TRUE(controller.Data()->gunUsed.empty()) << "a fresh record has no item used";
    engine::BroadcastChannel::Publish(UseGunEvent{SoundType::GUN, 1});
    EXPECT_EQ(Stored("savegame.data"), (json{{"gunUsed", {{"32", true}}}}));
  }
  // The first controller is destroyed by now, so the next event reaches just this one. Item 32 can
  // then only have come from the file, where the integer keys are stored as text.
  ItemDataController restarted;
  EXPECT_EQ(restarted.Data()->gunUsed, (std::map<std::int32_t, bool>{{32, true}}));
  engine::BroadcastChannel::Publish(UseGunEvent{SoundType::BOMB, 2});
  EXPECT_EQ(Stored("savegame.data"), (json{{"gunUsed", {{"2", true}, {"32", true}}}}));
}

// Nothing is published by the test itself: initialising the view with the gun's configuration must
// lead to the mark. Id 1 of kind GUN gives 1 + 31 = 32.
TEST_F(SettingsRecordsTest, OpeningTheSecondGunThroughTheGameViewMarksKey32) {
  ItemDataController controller;
  auto& view = engine::SceneObject::Create("GunGameView");
  quelmar::SoundConfig gun2;
  gun2.id = 1;
  gun2.type = SoundType::GUN;
  view.AddComponent<quelmar::GameViewController>().Init(gun2);
  EXPECT_EQ(Stored("savegame.data"), (json{{"gunUsed", {{"32", true}}}}));
}

TEST_F(SettingsRecordsTest, UsingAMarkedItemAgainChangesNothingButStillSaves) {
  ItemDataController controller;
  engine::BroadcastChannel::Publish(UseGunEvent{SoundType::GUN, 1});
  // With the file removed, its return after the second event proves that a repeated use writes
  // again even though the record is unchanged.
  std::filesystem::remove(dir.Path() / "savegame.data");
  engine::BroadcastChannel::Publish(UseGunEvent{SoundType::GUN, 1});
  EXPECT_EQ(Stored("savegame.data"), (json{{"gunUsed", {{"32", true}}}}));
}

// A damaged record of either service is set aside unread, logged, and replaced by a fresh one.
struct DamagedCase {
  const char* file;
  const char* bytes;
};

class DamagedRecordTest : public SettingsRecordsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedRecordTest, IsSetAsideWithALogLineAndAFreshRecordIsSaved) {
  const DamagedCase& damaged = GetParam();
  Write(damaged.file, damaged.bytes);
  // Just the controller that owns the damaged file is built. The pointers sit outside the branches
  // so that it stays alive through the checks below.
  std::unique_ptr<SettingController> settings;
  std::unique_ptr<ItemDataController> items;
  if (std::string(damaged.file) == "setting.data") {
    settings = std::make_unique<SettingController>();
    EXPECT_EQ(*settings->Data(), quelmar::SettingData{});
  } else {
    items = std::make_unique<ItemDataController>();
    EXPECT_TRUE(items->Data()->gunUsed.empty());
  }
  // The bytes set aside must equal the damaged ones exactly, so the original content is still
  // there after the fresh record takes its place.
  EXPECT_EQ(engine::TempDirectory::ReadFile(dir.Path() / (std::string(damaged.file) + ".corrupt")), damaged.bytes);
  EXPECT_TRUE(log.ContainsSubstring(std::string("\"") + damaged.file + "\" could not be read and was set aside"));
  EXPECT_NO_THROW(Stored(damaged.file)) << "a fresh record replaced it";
}

// Valid JSON can count as damage too: an array in place of an object, a number or text where a
// bool belongs, and an item key that is not a number.
INSTANTIATE_TEST_SUITE_P(Files, DamagedRecordTest,
                         ::testing::Values(DamagedCase{"setting.data", "{\"isSoundOn\": tr"},
                                           DamagedCase{"setting.data", "[1, 2]"},
                                           DamagedCase{"setting.data", R"({"isSoundOn": 1})"},
                                           DamagedCase{"savegame.data", ""},
                                           DamagedCase{"savegame.data", R"({"gunUsed": {"x": true}})"},
                                           DamagedCase{"savegame.data", R"({"gunUsed": {"32": "yes"}})"}));

}  // namespace
