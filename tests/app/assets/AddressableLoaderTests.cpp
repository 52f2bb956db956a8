/*
 * Checks how AddressableLoader counts references, shares one catalogue load among callers, files
 * keys under groups, and undoes loads that fail or are cancelled. The fixture gives the catalogue
 * two sounds and a font and makes loads take three frames. Tests step time with RunFrames, so a
 * second caller, a cancellation or a release can be placed before, during or after a load.
 * Outcomes are read from the tasks, the loader's counts, the catalogue's load counters and the
 * captured log.
 */
#include "app/assets/AddressableLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LoaderTestFixture.h"
#include "app/assets/AssetGroup.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/FontMaterial.h"
#include "engine/assets/SoundClip.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Errors.h"
#include "engine/tasks/Tasks.h"

namespace {

using engine::AssetKey;
using engine::SoundClip;
using engine::Task;
using quelmar::AddressableLoader;
using quelmar::AssetGroup;

const std::string FIRE = "Assets/Sounds/Gun/Fire.wav";
const std::string ZAP = "Assets/Sounds/Taser/Zap.wav";
const std::string FONT = "Assets/Fonts/Common.mat";

// True when the task failed with Error or a type derived from it. The fault is checked first, so
// Result is called just to rethrow the stored error; a task that is not faulted gives false.
template <typename Error, typename T>
bool FailsWith(Task<T>& task) {
  if (!task.IsFaulted()) return false;
  try {
    task.Result();
  } catch (const Error&) {
    return true;
  } catch (...) {
  }
  return false;
}

// The zap file and the font entry also serve the failure cases: the first gets deleted, the second
// is asked for as a sound.
class AddressableLoaderTest : public testsupport::LoaderTest {
 protected:
  AddressableLoaderTest() {
    folder.WriteFile("sounds/fire.wav");
    folder.WriteFile("sounds/zap.wav");
    folder.WriteFile("fonts/font.ttf");
    folder.AddSound(FIRE, "sounds/fire.wav").AddSound(ZAP, "sounds/zap.wav").AddFont(FONT, "fonts/font.ttf", 48);
    OpenCatalogue().SetLoadLatencyFrames(3);  // loads span frames, so callers can meet mid-load
  }

  static Task<std::shared_ptr<SoundClip>> LoadSound(const std::string& key, AssetGroup group,
                                                    engine::CancellationToken token = {}) {
    return AddressableLoader::LoadAssetAsync<SoundClip>(key, group, token);
  }
};

TEST_F(AddressableLoaderTest, TwoLoadsOfOneKeyBeforeTheFirstFinishesShareOneCatalogueLoad) {
  auto first = LoadSound(FIRE, AssetGroup::GunView);
  // One frame in, two remain: the second caller joins in mid-load, and both tasks complete
  // together at frame three.
  RunFrames(1);
  auto second = LoadSound(FIRE, AssetGroup::GunView);
  EXPECT_EQ(catalogue->LoadsStarted(), 1u);
  EXPECT_EQ(AddressableLoader::ReferenceCount(FIRE), 2);
  RunFrames(2);
  ASSERT_TRUE(first.IsCompleted());
  ASSERT_TRUE(second.IsCompleted());
  auto clip = first.Result();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(second.Result(), clip);

  // Each load call took one reference, so the first release brings 2 to 1 and the asset stays; the
  // second reaches 0, ends the catalogue's load and empties the group.
  AddressableLoader::ReleaseAsset(FIRE);
  EXPECT_TRUE(AddressableLoader::IsLoaded(FIRE));
  EXPECT_EQ(catalogue->LiveLoads(), 1u);
  AddressableLoader::ReleaseAsset(FIRE);
  EXPECT_FALSE(AddressableLoader::IsLoaded(FIRE));
  EXPECT_EQ(catalogue->LiveLoads(), 0u);
  EXPECT_FALSE(AddressableLoader::HasGroup(AssetGroup::GunView));

  log.Clear();
  AddressableLoader::ReleaseAsset(FIRE);  // a third release is ignored, silently
  EXPECT_TRUE(log.Records().empty());
  EXPECT_EQ(AddressableLoader::ReferenceCount(FIRE), 0);
}

TEST_F(AddressableLoaderTest, JoiningAFinishedLoadAddsAReferenceWithoutLoadingAgain) {
  auto first = LoadSound(FIRE, AssetGroup::GunView);
  RunFrames(3);
  auto second = LoadSound(FIRE, AssetGroup::GunView);
  EXPECT_TRUE(second.IsCompleted());  // the load is done: nothing to wait for
  EXPECT_EQ(second.Result(), first.Result());
  EXPECT_EQ(AddressableLoader::ReferenceCount(FIRE), 2);
  EXPECT_EQ(catalogue->LoadsStarted(), 1u);
}

TEST_F(AddressableLoaderTest, KeyLoadedUnderTwoGroupsLeavesBothWhenOneGroupIsReleased) {
  auto taser = AddressableLoader::LoadAssetAsync<engine::Asset>(ZAP, AssetGroup::TaserView);
  auto font = AddressableLoader::LoadAssetAsync<engine::Asset>(ZAP, AssetGroup::Font);
  // Keys are filed during the call itself, before any frame has run.
  EXPECT_EQ(AddressableLoader::KeysInGroup(AssetGroup::TaserView), std::vector<AssetKey>{ZAP});
  EXPECT_EQ(AddressableLoader::KeysInGroup(AssetGroup::Font), std::vector<AssetKey>{ZAP});
  RunFrames(3);

  // The forced release drops both references at once, though they came from different groups. The
  // log counts assets in the group (1) and references to the key (2) separately.
  AddressableLoader::ForceReleaseGroup(AssetGroup::TaserView);
  EXPECT_FALSE(AddressableLoader::IsLoaded(ZAP));
  EXPECT_FALSE(AddressableLoader::HasGroup(AssetGroup::TaserView));
  EXPECT_FALSE(AddressableLoader::HasGroup(AssetGroup::Font));
  EXPECT_EQ(catalogue->LiveLoads(), 0u);
  EXPECT_TRUE(log.Contains("⚠️ Force releasing 1 asset(s) trong nhóm 'TaserView'."));
  EXPECT_TRUE(log.Contains("⚠️ Force releasing asset '" + ZAP +
                           "' với reference count = 2. Đảm bảo không còn tham chiếu nào đến asset này!"));
}

TEST_F(AddressableLoaderTest, GroupReleasesItsKeysInFilingOrderAndOnlyThem) {
  // ZAP is asked for first although FIRE sorts before it, so the order checked below cannot come
  // from sorting the keys.
  auto zap = LoadSound(ZAP, AssetGroup::GunView);
  auto fire = LoadSound(FIRE, AssetGroup::GunView);
  auto font = AddressableLoader::LoadAssetAsync<engine::FontMaterial>(FONT, AssetGroup::Font);
  RunFrames(3);
  log.Clear();
  AddressableLoader::ForceReleaseGroup(AssetGroup::GunView);
  std::vector<std::string> released;
  // The prefix with its opening quote picks the lines for single assets and leaves out the group's
  // summary line, which has a number there.
  for (const auto& line : log.Lines()) {
    if (line.starts_with("⚠️ Force releasing asset '")) released.push_back(line);
  }
  ASSERT_EQ(released.size(), 2u);
  EXPECT_NE(released[0].find(ZAP), std::string::npos);
  EXPECT_NE(released[1].find(FIRE), std::string::npos);
  EXPECT_TRUE(AddressableLoader::IsLoaded(FONT));
  EXPECT_EQ(AddressableLoader::KeysInGroup(AssetGroup::Font), std::vector<AssetKey>{FONT});
}

TEST_F(AddressableLoaderTest, ReleasedKeyLoadsAgainFromScratch) {
  auto first = LoadSound(FIRE, AssetGroup::GunView);
  RunFrames(3);
  std::weak_ptr<SoundClip> old = first.Result();
  AddressableLoader::ForceReleaseGroup(AssetGroup::GunView);
  // The task holds the clip as its result, so it must be emptied before the weak pointer can
  // expire.
  first = {};
  EXPECT_TRUE(old.expired());
  auto again = LoadSound(FIRE, AssetGroup::GunView);
  RunFrames(3);
  EXPECT_NE(again.Result(), nullptr);
  EXPECT_EQ(catalogue->LoadsStarted(), 2u);
  EXPECT_EQ(AddressableLoader::ReferenceCount(FIRE), 1);
}

TEST_F(AddressableLoaderTest, NoneGroupIsNeverFiledAndCannotBeForceReleased) {
  // Without a group the asset is still loaded under its key; only the group table skips it.
  auto view = LoadSound(FIRE, AssetGroup::None);
  EXPECT_FALSE(AddressableLoader::HasGroup(AssetGroup::None));
  RunFrames(3);
  log.Clear();
  AddressableLoader::ForceReleaseGroup(AssetGroup::None);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ForceReleaseGroup: Không thể force release nhóm None."});
  EXPECT_TRUE(AddressableLoader::IsLoaded(FIRE));
}

TEST_F(AddressableLoaderTest, ReleasingAGroupWithNothingFiledOnlyWarns) {
  AddressableLoader::ForceReleaseGroup(AssetGroup::BombVideo);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ForceReleaseGroup: Nhóm 'BombVideo' không tồn tại hoặc đã rỗng."});
  EXPECT_TRUE(log.Records().at(0).fromEngineLog);
}

TEST_F(AddressableLoaderTest, ReleaseWarningsForEmptyAndUnknownKeys) {
  // An empty key is warned about by both calls, with the text for null. An unknown key is warned
  // about by the forced release; ReleaseAsset passes over it silently, as the third release of
  // FIRE in the first test shows.
  AddressableLoader::ReleaseAsset(std::string());
  AddressableLoader::ForceReleaseAsset(std::string());
  AddressableLoader::ForceReleaseAsset(FIRE);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "ReleaseAsset: Key không được null.",
                             "ForceReleaseAsset: Key không được null.",
                             "ForceReleaseAsset: Asset với key '" + FIRE + "' không có trong danh sách load.",
                         }));
}

// One load that must fail. The name becomes the test's suffix, so it must be unique and hold only
// letters, digits or underscores.
struct FailingLoad {
  std::string name;
  std::string key;
  std::string message;  // the error's message, as logged
  std::string trace;    // the error's type, in place of a stack trace
};

class AddressableLoaderFailureTest : public AddressableLoaderTest, public testing::WithParamInterface<FailingLoad> {};

TEST_P(AddressableLoaderFailureTest, IsLoggedOnceUndoneAndPassedOnToTheCaller) {
  const auto& c = GetParam();
  std::filesystem::remove(folder.Root() / "sounds/zap.wav");  // the entry stays, its file is gone
  auto load = LoadSound(c.key, AssetGroup::TaserView);
  EXPECT_TRUE(AddressableLoader::IsLoaded(c.key));  // stored before the wait
  RunFrames(3);
  ASSERT_TRUE(load.IsFaulted());
  EXPECT_FALSE(AddressableLoader::IsLoaded(c.key));
  EXPECT_EQ(AddressableLoader::ReferenceCount(c.key), 0);
  EXPECT_FALSE(AddressableLoader::HasGroup(AssetGroup::TaserView));
  EXPECT_EQ(catalogue->LiveLoads(), 0u);
  // The exact line must occur once and the log must hold one record, so neither a repeat nor a
  // further message passes.
  const std::string line = "Lỗi load asset với key '" + c.key + "': " + c.message + "\nStackTrace: " + c.trace;
  EXPECT_EQ(log.Count(line), 1u) << testing::PrintToString(log.Lines());
  EXPECT_EQ(log.Records().size(), 1u);
}

// Each row fails for a different reason: no such address, an entry without its file, and an entry
// of another type. The first two give the same error type and differ by message.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressableLoaderFailureTest,
    testing::Values(FailingLoad{"MissingAddress", "Assets/Sounds/Nope.wav",
                                "No asset has the address 'Assets/Sounds/Nope.wav'.", "AssetNotFoundError"},
                    FailingLoad{"FileGone", ZAP,
                                "The asset at '" + ZAP + "' cannot be loaded: file 'sounds/zap.wav' does not exist.",
                                "AssetNotFoundError"},
                    FailingLoad{"OtherType", FONT, "The asset at '" + FONT + "' is of type font, not sound.",
                                "AssetTypeError"}),
    [](const testing::TestParamInfo<FailingLoad>& info) { return info.param.name; });

TEST_F(AddressableLoaderTest, SharedLoadThatFailsFailsEveryCallerAndIsLoggedOnce) {
  auto first = LoadSound("Assets/Sounds/Nope.wav", AssetGroup::GunView);
  // The second caller joins at frame one, and the shared load fails by frame three. Both tasks
  // carry the error, yet one record is logged.
  RunFrames(1);
  auto second = LoadSound("Assets/Sounds/Nope.wav", AssetGroup::GunView);
  RunFrames(2);
  EXPECT_TRUE(FailsWith<engine::AssetNotFoundError>(first));
  EXPECT_TRUE(FailsWith<engine::AssetNotFoundError>(second));
  EXPECT_FALSE(AddressableLoader::IsLoaded("Assets/Sounds/Nope.wav"));
  EXPECT_EQ(log.Records().size(), 1u);
}

TEST_F(AddressableLoaderTest, EmptyKeyFailsAtOnceWithoutTouchingTheTables) {
  auto load = LoadSound("", AssetGroup::GunView);
  ASSERT_TRUE(load.IsFaulted());  // inside the call, no frame needed
  try {
    load.Result();
  } catch (const engine::ArgumentError& error) {
    EXPECT_EQ(error.ParameterName(), "key");
  }
  EXPECT_EQ(AddressableLoader::LoadedCount(), 0u);
  EXPECT_FALSE(AddressableLoader::HasGroup(AssetGroup::GunView));
  EXPECT_EQ(catalogue->LoadsStarted(), 0u);
}

TEST_F(AddressableLoaderTest, LoadCancelledBeforeItStartsYieldsNothingAndLogsNothing) {
  engine::CancellationTokenSource source;
  source.Cancel();
  auto load = LoadSound(FIRE, AssetGroup::GunView, source.Token());
  // Cancelled beforehand, the load completes with a null result rather than ending as cancelled,
  // unlike the next test. Five frames exceed the latency, so a load started after all would show
  // in the counters.
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_EQ(load.Result(), nullptr);
  RunFrames(5);
  EXPECT_EQ(AddressableLoader::LoadedCount(), 0u);
  EXPECT_EQ(catalogue->LoadsStarted(), 0u);
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(AddressableLoaderTest, LoadCancelledWhileWaitingIsLoggedAndUndone) {
  engine::CancellationTokenSource source;
  auto load = LoadSound(FIRE, AssetGroup::GunView, source.Token());
  // The token is cancelled after frame one and noticed by frame two, before the load could finish
  // at three.
  RunFrames(1);
  source.Cancel();
  RunFrames(1);
  EXPECT_TRUE(load.IsCanceled());
  EXPECT_FALSE(AddressableLoader::IsLoaded(FIRE));
  EXPECT_EQ(catalogue->LiveLoads(), 0u);
  EXPECT_EQ(log.Count("Lỗi load asset với key '" + FIRE +
                      "': The operation was canceled.\nStackTrace: OperationCanceledError"),
            1u);
}

TEST_F(AddressableLoaderTest, FirstCallerCancelledLeavesTheLoadToTheCallersThatJoinedIt) {
  engine::CancellationTokenSource source;
  auto first = LoadSound(FIRE, AssetGroup::GunView, source.Token());
  auto second = LoadSound(FIRE, AssetGroup::GunView);
  // The first caller's reference goes back, 2 to 1, while the load runs on for the second. The
  // single release at the end is then enough to unload.
  source.Cancel();
  RunFrames(3);
  EXPECT_TRUE(first.IsCanceled());
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_NE(second.Result(), nullptr);
  EXPECT_EQ(AddressableLoader::ReferenceCount(FIRE), 1);
  AddressableLoader::ReleaseAsset(FIRE);
  EXPECT_FALSE(AddressableLoader::IsLoaded(FIRE));
}

TEST_F(AddressableLoaderTest, JoinedCallerCancelledGivesItsReferenceBack) {
  engine::CancellationTokenSource source;
  auto first = LoadSound(FIRE, AssetGroup::GunView);
  auto second = LoadSound(FIRE, AssetGroup::GunView, source.Token());
  source.Cancel();
  RunFrames(3);
  EXPECT_TRUE(second.IsCanceled());
  EXPECT_NE(first.Result(), nullptr);
  EXPECT_EQ(AddressableLoader::ReferenceCount(FIRE), 1);
}

TEST_F(AddressableLoaderTest, JoinedCallerAskingForAnotherTypeFailsAndGivesItsReferenceBack) {
  auto sound = LoadSound(FIRE, AssetGroup::GunView);
  // FIRE is a sound, so asking for it as a SpriteAtlas fails this caller's task alone and gives
  // its reference back, 2 to 1.
  auto wrong = AddressableLoader::LoadAssetAsync<engine::SpriteAtlas>(FIRE, AssetGroup::UI_Common);
  RunFrames(3);
  EXPECT_TRUE(FailsWith<engine::AssetTypeError>(wrong));
  EXPECT_NE(sound.Result(), nullptr);
  EXPECT_EQ(AddressableLoader::ReferenceCount(FIRE), 1);
}

TEST_F(AddressableLoaderTest, GroupReleasedWhileItsLoadIsRunningFailsTheWaitingCaller) {
  auto load = LoadSound(FIRE, AssetGroup::GunView);
  RunFrames(1);
  // One frame before and three after pass the latency of three, so a load that carried on despite
  // the release would show up below.
  AddressableLoader::ForceReleaseGroup(AssetGroup::GunView);
  RunFrames(3);
  EXPECT_TRUE(load.IsCanceled());
  EXPECT_FALSE(AddressableLoader::IsLoaded(FIRE));
  EXPECT_EQ(catalogue->LiveLoads(), 0u);
  // A load of the same key started since is not disturbed by the old caller's clean-up.
  auto fresh = LoadSound(FIRE, AssetGroup::GunView);
  RunFrames(3);
  EXPECT_NE(fresh.Result(), nullptr);
  EXPECT_EQ(AddressableLoader::ReferenceCount(FIRE), 1);
}

TEST_F(AddressableLoaderTest, AssetReferenceIsAKeyOfItsOwnThatLoadsItself) {
  // A reference and an address string are different keys even with the same address, so the
  // catalogue starts two loads. Two references built from the same address are equal and share
  // one: count 2 for the reference, 1 for the string.
  const engine::AssetReference reference(FIRE);
  auto byReference = AddressableLoader::LoadAssetAsync<SoundClip>(reference, AssetGroup::GunView);
  auto byAddress = LoadSound(FIRE, AssetGroup::GunView);
  auto sameReference = AddressableLoader::LoadAssetAsync<SoundClip>(engine::AssetReference(FIRE), AssetGroup::GunView);
  RunFrames(3);
  EXPECT_EQ(catalogue->LoadsStarted(), 2u);
  EXPECT_EQ(AddressableLoader::ReferenceCount(reference), 2);
  EXPECT_EQ(AddressableLoader::ReferenceCount(FIRE), 1);
  EXPECT_EQ(byReference.Result(), sameReference.Result());
  EXPECT_EQ(byReference.Result()->Address(), FIRE);
  AddressableLoader::ForceReleaseAsset(reference);
  // In the log a reference key is written in brackets, which sets it apart from the plain address.
  EXPECT_TRUE(log.ContainsSubstring("'[" + FIRE + "]' với reference count = 2"));
}

}  // namespace
