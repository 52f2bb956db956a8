/*
 * The tests write a small asset folder, open it as a catalogue and follow loads from the call to
 * completion, failure or release. Time advances only through RunFrames, so a test can look at a
 * handle before, during and after its load. The base fixture supplies one asset of each file type,
 * and AssetTemplateTest adds templates built in code and a parent to instantiate them under.
 * Handles share the state of their load, which is why many tests check what a release does to
 * copies, waits and created objects.
 */
#include "engine/assets/AssetCatalogue.h"

#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetErrors.h"
#include "engine/assets/CatalogueFolder.h"
#include "engine/assets/FontMaterial.h"
#include "engine/assets/SceneTemplate.h"
#include "engine/assets/SoundClip.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/VideoClip.h"
#include "engine/core/Errors.h"
#include "engine/media/SoundManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Tasks.h"
#include "support/EngineFixture.h"

namespace {

using engine::AssetLoadHandle;
using engine::AssetType;
using engine::CatalogueFolder;
using engine::SceneObject;

// Rethrows the stored exception to test its type, so a class derived from Error matches as well. A
// handle with no error gives false, as does an error of another type.
template <typename Error>
bool FailedWith(const AssetLoadHandle& handle) {
  try {
    if (handle.Error()) std::rethrow_exception(handle.Error());
  } catch (const Error&) {
    return true;
  } catch (...) {
  }
  return false;
}

// Gives an empty string when there is no error, so it can be used in a failure message without
// checking first.
std::string ErrorText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

class AssetCatalogueTest : public testsupport::EngineTest {
 protected:
  // The files are written in the constructor so that they exist before a test, or the SetUp of a
  // derived fixture, calls Open.
  AssetCatalogueTest() : folder(CatalogueFolder::Temporary()) {
    folder.WriteFile("sounds/fire.wav");
    // Only a header with the given size is written, which is enough for the tests that read a
    // sprite's width and height.
    folder.WritePngHeader("backgrounds/1.png", 1080, 2340);
    folder.WritePngHeader("previews/gun1.png", 300, 200);
    folder.WriteFile("previews/sheet.png");
    folder.WriteFile("fonts/font.ttf");
    folder.WriteFile("video/bomb.mp4");
    // The atlas holds both kinds of sprite: Other_Gameplay_Gun1 has a file of its own and no
    // rectangle, while Button_Select_Gun names no file and is cut from the shared sheet.
    folder.AddSound("Assets/Sounds/Fire.wav", "sounds/fire.wav", 0.4)
        .AddImage("Assets/Sprites/Background1.jpg", "backgrounds/1.png")
        .AddAtlas("Assets/Sprites/GunPreviews.spriteatlas",
                  {{"Other_Gameplay_Gun1", "previews/gun1.png", std::nullopt},
                   {"Button_Select_Gun", "", engine::PixelRect{10, 20, 64, 32}}},
                  "previews/sheet.png")
        .AddFont("Assets/Fonts/Common.mat", "fonts/font.ttf", 64,
                 {{"_OutlineWidth", 0.25}, {"_OutlineColor", "#0E0045FF"}})
        .AddVideo("Assets/Video/Bomb.mp4", "video/bomb.mp4", 2.5);
  }

  // Opening is left to each test, so that it can change the folder either before or after the
  // manifest is read.
  engine::AssetCatalogue& Open() {
    catalogue = folder.Open();
    return *catalogue;
  }

  // Members are destroyed in reverse order, so this fixture lets go of its catalogue before the
  // folder is destroyed.
  CatalogueFolder folder;
  std::shared_ptr<engine::AssetCatalogue> catalogue;
};

TEST_F(AssetCatalogueTest, LoadCompletesOnALaterFrameNeverInsideTheCall) {
  auto& assets = Open();
  auto handle = assets.LoadAsync<engine::SoundClip>("Assets/Sounds/Fire.wav");
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(handle.Result(), nullptr);
  RunFrames(1);
  ASSERT_TRUE(handle.Succeeded());
  auto clip = handle.ResultAs<engine::SoundClip>();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Address(), "Assets/Sounds/Fire.wav");
  EXPECT_EQ(clip->Name(), "Fire");
  EXPECT_EQ(clip->LengthSeconds(), 0.4);
  // The catalogue reports the resolved path, so the expected one is made canonical too. Otherwise
  // a temporary directory reached through a link would compare as different.
  EXPECT_EQ(clip->FilePath(), std::filesystem::canonical(folder.Root() / "sounds/fire.wav"));
}

// Counts what the sound backend is asked to decode and free.
class DecodeCounter : public engine::ISoundBackend {
 public:
  // Holds the net count for each file: Preload adds one and Release takes one away. Zero means
  // nothing is held, and one release too many would show as -1.
  std::map<std::string, int> decoded;
  std::int64_t Play(const std::string&, bool, float) override { return 1; }
  void Stop(std::int64_t) override {}
  bool IsPlaying(std::int64_t) const override { return false; }
  void StopAll() override {}
  void SetMasterVolume(float) override {}
  void Preload(const std::string& file) override { ++decoded[file]; }
  void Release(const std::string& file) override { --decoded[file]; }
};

TEST_F(AssetCatalogueTest, ASoundIsDecodedWhenItsLoadCompletesAndFreedWhenTheLoadGoes) {
  auto backend = std::make_shared<DecodeCounter>();
  // The counter is installed before any load starts, so that it sees every decode this test
  // causes.
  engine::SoundManager::Instance().SetBackend(backend);
  auto& assets = Open();
  const std::string file = std::filesystem::canonical(folder.Root() / "sounds/fire.wav").string();
  auto first = assets.LoadAsync<engine::SoundClip>("Assets/Sounds/Fire.wav");
  {
    // A second load of the same address is counted separately, giving 2 after the frame. Leaving
    // this block destroys its only handle, which brings the count down to 1.
    auto dropped = assets.LoadAsync<engine::SoundClip>("Assets/Sounds/Fire.wav");
    EXPECT_EQ(backend->decoded[file], 0) << "nothing is decoded before the load completes";
    RunFrames(1);
    EXPECT_EQ(backend->decoded[file], 2);
  }
  EXPECT_EQ(backend->decoded[file], 1) << "a load dropped without a release lets go too";
  first.Release();
  EXPECT_EQ(backend->decoded[file], 0);
  // Releasing again must not reach the backend, or the count would fall to -1.
  first.Release();
  EXPECT_EQ(backend->decoded[file], 0);
}

TEST_F(AssetCatalogueTest, LoadLatencyCanBeStretchedSoLoadsOverlap) {
  auto& assets = Open();
  // With a latency of 3 the load is still running after two frames and completes on the third.
  assets.SetLoadLatencyFrames(3);
  auto handle = assets.LoadAsync("Assets/Sounds/Fire.wav");
  RunFrames(2);
  EXPECT_FALSE(handle.IsDone());
  RunFrames(1);
  EXPECT_TRUE(handle.Succeeded());
}

// One row of the failing load table. An empty expected type asks for the address without any
// demand on what kind of asset it is.
struct FailingLoadCase {
  std::string address;
  std::optional<AssetType> expected;
  bool notFound;  // else a type mismatch
};

class AssetCatalogueFailingLoadTest : public AssetCatalogueTest, public testing::WithParamInterface<FailingLoadCase> {};

TEST_P(AssetCatalogueFailingLoadTest, FailsOnItsCompletionFrameWithAClearError) {
  auto& assets = Open();
  // The template is registered without a ".prefab" ending, so the row that adds the ending misses
  // it and the row that uses the exact name finds it but asks for the wrong type.
  assets.RegisterTemplate("Views/GunGameView", [](SceneObject&) {});
  const auto& c = GetParam();
  auto handle = assets.LoadAsync(c.address, c.expected);
  // A bad address does not fail inside the call: errors arrive on the completion frame, just as
  // results do.
  EXPECT_FALSE(handle.IsDone());
  RunFrames(1);
  ASSERT_TRUE(handle.IsDone());
  EXPECT_FALSE(handle.Succeeded());
  EXPECT_EQ(handle.Result(), nullptr);
  if (c.notFound) {
    EXPECT_TRUE(FailedWith<engine::AssetNotFoundError>(handle)) << ErrorText(handle.Error());
  } else {
    EXPECT_TRUE(FailedWith<engine::AssetTypeError>(handle)) << ErrorText(handle.Error());
  }
  EXPECT_NE(ErrorText(handle.Error()).find(c.address), std::string::npos);
}

// Addresses are matched as exact, case-sensitive keys and are not resolved as paths, so the rows
// that look like file paths are simply unknown. The last two rows name entries that exist and fail
// on their type alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetCatalogueFailingLoadTest,
    testing::Values(FailingLoadCase{"Assets/Sounds/Missing.wav", std::nullopt, true},
                    FailingLoadCase{"", std::nullopt, true},
                    FailingLoadCase{"Views/GunGameView.prefab", AssetType::Template, true},  // exact keys only
                    FailingLoadCase{"assets/sounds/fire.wav", std::nullopt, true},
                    FailingLoadCase{"../../etc/passwd", std::nullopt, true},
                    FailingLoadCase{"/etc/passwd", std::nullopt, true},
                    FailingLoadCase{"sounds/fire.wav", std::nullopt, true},  // a file name is not an address
                    FailingLoadCase{"Assets/Sounds/Fire.wav", AssetType::SpriteAtlas, false},
                    FailingLoadCase{"Views/GunGameView", AssetType::Image, false}));

TEST_F(AssetCatalogueTest, AtlasFindsSpritesByNameAndAnswersNullForOthers) {
  auto& assets = Open();
  auto handle = assets.LoadAsync<engine::SpriteAtlas>("Assets/Sprites/GunPreviews.spriteatlas");
  RunFrames(1);
  auto atlas = handle.ResultAs<engine::SpriteAtlas>();
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->SpriteCount(), 2u);
  auto own = atlas->GetSprite("Other_Gameplay_Gun1");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->FilePath().filename(), "gun1.png");
  // A sprite with its own file has no rectangle and takes its size from that file.
  EXPECT_FALSE(own->Rect().has_value());
  EXPECT_EQ(own->Width(), 300);  // read from the PNG header
  EXPECT_EQ(own->Height(), 200);
  auto cut = atlas->GetSprite("Button_Select_Gun");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->FilePath().filename(), "sheet.png");
  EXPECT_EQ(cut->Rect(), (engine::PixelRect{10, 20, 64, 32}));
  // The width of a cut sprite is that of its rectangle, not that of the sheet.
  EXPECT_EQ(cut->Width(), 64);
  EXPECT_EQ(atlas->GetSprite("Other_Gameplay_Gun2"), nullptr);
  EXPECT_EQ(atlas->GetSprite("other_gameplay_gun1"), nullptr);
}

TEST_F(AssetCatalogueTest, ImageLoadsAsASpriteWithItsSize) {
  auto& assets = Open();
  auto handle = assets.LoadAsync<engine::Sprite>("Assets/Sprites/Background1.jpg");
  RunFrames(1);
  auto sprite = handle.ResultAs<engine::Sprite>();
  ASSERT_NE(sprite, nullptr);
  // The name comes from the address, not from the file on disk, which is called 1.png.
  EXPECT_EQ(sprite->Name(), "Background1");
  EXPECT_EQ(sprite->Width(), 1080);
  EXPECT_EQ(sprite->Height(), 2340);
}

TEST_F(AssetCatalogueTest, FontMaterialCarriesItsPropertiesAndClonesIndependently) {
  auto& assets = Open();
  auto handle = assets.LoadAsync<engine::FontMaterial>("Assets/Fonts/Common.mat");
  RunFrames(1);
  auto material = handle.ResultAs<engine::FontMaterial>();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->FontSize(), 64);
  EXPECT_FLOAT_EQ(material->GetFloat(engine::FontMaterial::OUTLINE_WIDTH), 0.25f);
  auto color = material->GetColor(engine::FontMaterial::OUTLINE_COLOR);
  ASSERT_TRUE(color.has_value());
  // The colour text is read as two hex digits per channel and scaled by 255: 0E is 14, 45 is 69
  // and FF gives an alpha of 1.
  EXPECT_FLOAT_EQ(color->r, 14 / 255.0f);
  EXPECT_FLOAT_EQ(color->b, 69 / 255.0f);
  EXPECT_FLOAT_EQ(color->a, 1.0f);

  // Changes to the clone must not show in the loaded material, which other holders of the same
  // load would see.
  auto copy = material->Clone();
  copy->SetColor(engine::FontMaterial::OUTLINE_COLOR, {1, 0, 0, 1});
  copy->EnableKeyword(engine::FontMaterial::OUTLINE_KEYWORD);
  EXPECT_FLOAT_EQ(material->GetColor(engine::FontMaterial::OUTLINE_COLOR)->r, 14 / 255.0f);
  EXPECT_FALSE(material->IsKeywordEnabled(engine::FontMaterial::OUTLINE_KEYWORD));
  EXPECT_TRUE(copy->IsKeywordEnabled(engine::FontMaterial::OUTLINE_KEYWORD));
}

TEST_F(AssetCatalogueTest, VideoClipLoads) {
  auto& assets = Open();
  auto handle = assets.LoadAsync<engine::VideoClip>("Assets/Video/Bomb.mp4");
  RunFrames(1);
  auto clip = handle.ResultAs<engine::VideoClip>();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->LengthSeconds(), 2.5);
}

TEST_F(AssetCatalogueTest, ReleasingALoadFreesItsAsset) {
  auto& assets = Open();
  auto handle = assets.LoadAsync("Assets/Sounds/Fire.wav");
  RunFrames(1);
  // The asset is watched weakly, because a strong pointer held here would keep it alive after the
  // release.
  std::weak_ptr<engine::Asset> watch = handle.Result();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(assets.LiveLoads(), 1u);
  // The copy refers to the same load, so releasing it also invalidates the original handle.
  auto copy = handle;
  assets.Release(copy);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(handle.IsValid());  // every copy of the load is released
  EXPECT_EQ(handle.Result(), nullptr);
  EXPECT_EQ(assets.LiveLoads(), 0u);
  assets.Release(handle);  // a second release changes nothing
  EXPECT_EQ(assets.LiveLoads(), 0u);
  // This is a running total: releases lower LiveLoads but leave the number of loads started
  // unchanged.
  EXPECT_EQ(assets.LoadsStarted(), 1u);
}

// The handle is taken by value so that the coroutine keeps its own copy while suspended. The out
// reference is not copied, so the caller's variable must outlive the task.
engine::Task<void> Await(AssetLoadHandle handle, std::shared_ptr<engine::Asset>& out,
                         engine::CancellationToken token = {}) {
  out = co_await handle.WaitAsync(token);
}

TEST_F(AssetCatalogueTest, ReleasingALoadStillRunningEndsItsWaitsAsCancelled) {
  auto& assets = Open();
  assets.SetLoadLatencyFrames(3);
  auto handle = assets.LoadAsync("Assets/Sounds/Fire.wav");
  std::shared_ptr<engine::Asset> result;
  auto waiting = Await(handle, result);
  // One of the three frames passes, so the release below comes while the load is still running.
  RunFrames(1);
  handle.Release();
  // Five more frames go well past the point where the load would have completed, so a late result
  // would show up here.
  RunFrames(5);
  EXPECT_TRUE(waiting.IsCanceled());
  EXPECT_EQ(result, nullptr);
  EXPECT_FALSE(handle.IsDone());  // it never finished: nothing was built
}

TEST_F(AssetCatalogueTest, WaitingResumesInTheCompletionFrameAndHonoursItsToken) {
  auto& assets = Open();
  auto handle = assets.LoadAsync("Assets/Sounds/Fire.wav");
  std::shared_ptr<engine::Asset> result;
  auto waiting = Await(handle, result);
  engine::CancellationTokenSource source;
  std::shared_ptr<engine::Asset> never;
  auto cancelled = Await(assets.LoadAsync("Assets/Video/Bomb.mp4"), never, source.Token());
  // The token is cancelled before the frame on which the load would finish, so the wait ends as
  // cancelled while the other one, without a token, gets its asset.
  source.Cancel();
  RunFrames(1);
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_NE(result, nullptr);
  EXPECT_TRUE(cancelled.IsCanceled());
}

TEST_F(AssetCatalogueTest, FileRemovedAfterTheManifestWasReadFailsTheLoad) {
  // The order matters: the manifest is read while the file is still there, so it is the load that
  // has to notice the loss.
  auto& assets = Open();
  std::filesystem::remove(folder.Root() / "sounds/fire.wav");
  auto handle = assets.LoadAsync("Assets/Sounds/Fire.wav");
  RunFrames(1);
  EXPECT_TRUE(FailedWith<engine::AssetNotFoundError>(handle));
  EXPECT_NE(ErrorText(handle.Error()).find("does not exist"), std::string::npos);
}

TEST_F(AssetCatalogueTest, FileSwappedForALinkOutOfTheFolderAfterStartIsNotRead) {
  auto outside = CatalogueFolder::Temporary("quelmar-outside");
  outside.WriteFile("secret.txt", "secret");
  auto& assets = Open();
  std::filesystem::remove(folder.Root() / "sounds/fire.wav");
  // The link's target does exist, so this load can't fail as a missing file. The path has to be
  // resolved again at load time, and the error text checked below tells the two cases apart.
  std::filesystem::create_symlink(outside.Root() / "secret.txt", folder.Root() / "sounds/fire.wav");
  auto handle = assets.LoadAsync("Assets/Sounds/Fire.wav");
  RunFrames(1);
  EXPECT_TRUE(FailedWith<engine::AssetNotFoundError>(handle));
  EXPECT_NE(ErrorText(handle.Error()).find("outside the asset folder"), std::string::npos);
}

class AssetTemplateTest : public AssetCatalogueTest {
 protected:
  // Records, when it is created, whether the whole tree around it was already there.
  struct TreeWitness : engine::Component {
    bool sawSibling = false;
    void OnCreated() override { sawSibling = Object().Parent() && Object().Parent()->FindDescendant("sibling"); }
  };

  void SetUp() override {
    auto& assets = Open();
    assets.RegisterTemplate("Gun 3", [this](SceneObject& root) {
      // Counts runs of the builder, so a test can tell an instantiation that never started from
      // one that was cleaned up.
      ++built;
      root.GetTransform().localPosition = {1, 2, 3};
      auto& first = SceneObject::Create("witness", &root);
      // The component is added before the sibling exists, so sawSibling is true only if OnCreated
      // is held back until the builder has finished.
      first.AddComponent<TreeWitness>();
      SceneObject::Create("sibling", &root);
    });
    assets.RegisterTemplate(
        "Views/HiddenView", [](SceneObject&) {}, engine::TemplateActivation::Inactive);
    // A child is made before the throw so that there is a half-built tree to clean up.
    assets.RegisterTemplate("Broken", [](SceneObject& root) {
      SceneObject::Create("half", &root);
      throw std::runtime_error("builder failed");
    });
    parent = &SceneObject::Create("parent");
  }

  int built = 0;
  SceneObject* parent = nullptr;
};

TEST_F(AssetTemplateTest, EachInstantiationMakesANewObjectUnderTheParent) {
  auto first = catalogue->InstantiateAsync("Gun 3", parent);
  // Both requests are made before any frame runs, yet each must run the builder and get its own
  // object.
  auto second = catalogue->InstantiateAsync("Gun 3", parent);
  EXPECT_EQ(first.Object(), nullptr);
  RunFrames(1);
  ASSERT_NE(first.Object(), nullptr);
  ASSERT_NE(second.Object(), nullptr);
  EXPECT_NE(first.Object(), second.Object());
  EXPECT_EQ(built, 2);
  EXPECT_EQ(first.Object()->Name(), "Gun 3");
  EXPECT_EQ(first.Object()->Parent(), parent);
  EXPECT_EQ(first.Object()->GetTransform().localPosition, (engine::Vec3{1, 2, 3}));
  EXPECT_TRUE(first.Object()->ActiveSelf());
}

TEST_F(AssetTemplateTest, ComponentsAreCreatedOnceTheWholeTreeExists) {
  auto handle = catalogue->InstantiateAsync("Gun 3", parent);
  RunFrames(1);
  auto* witness = handle.Object()->FindDescendant("witness")->GetComponent<TreeWitness>();
  ASSERT_NE(witness, nullptr);
  EXPECT_TRUE(witness->sawSibling);
}

TEST_F(AssetTemplateTest, InactiveTemplateLeavesItsRootInactive) {
  auto handle = catalogue->InstantiateAsync("Views/HiddenView", parent);
  RunFrames(1);
  ASSERT_NE(handle.Object(), nullptr);
  // The root takes the last part of the address as its name, so "Views/HiddenView" becomes
  // "HiddenView".
  EXPECT_EQ(handle.Object()->Name(), "HiddenView");
  EXPECT_FALSE(handle.Object()->ActiveSelf());
}

TEST_F(AssetTemplateTest, ReleasingAnInstantiationDestroysItsObject) {
  auto handle = catalogue->InstantiateAsync("Gun 3", parent);
  RunFrames(1);
  std::weak_ptr<SceneObject> watch = handle.Object()->Weak();
  catalogue->Release(handle);
  EXPECT_EQ(handle.Object(), nullptr);
  // The handle drops its object at once, but the object itself and the parent's list of children
  // are checked one frame later.
  RunFrames(1);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(parent->Children().empty());
  EXPECT_EQ(catalogue->LiveLoads(), 0u);  // the template's load went with it
}

TEST_F(AssetTemplateTest, InstantiationReleasedBeforeItFinishesMakesNothing) {
  auto handle = catalogue->InstantiateAsync("Gun 3", parent);
  handle.Release();
  // Three frames are more than the single frame an instantiation takes, so the zero count is not
  // just a matter of looking too early.
  RunFrames(3);
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(parent->Children().empty());
}

TEST_F(AssetTemplateTest, ParentDestroyedBeforeTheObjectIsMadeFailsTheInstantiation) {
  auto handle = catalogue->InstantiateAsync("Gun 3", parent);
  // The parent goes after the request but before the frame that would use it. The instantiation
  // must then fail without running the builder.
  parent->Destroy();
  RunFrames(2);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_FALSE(handle.Succeeded());
  EXPECT_EQ(built, 0);
  EXPECT_NE(ErrorText(handle.Error()).find("parent"), std::string::npos);
}

TEST_F(AssetTemplateTest, FailingBuilderFailsTheInstantiationAndLeavesNothingBehind) {
  auto handle = catalogue->InstantiateAsync("Broken", parent);
  RunFrames(1);
  EXPECT_FALSE(handle.Succeeded());
  EXPECT_EQ(ErrorText(handle.Error()), "builder failed");
  // Another frame passes before the parent is checked, which leaves time for the partly built
  // object to be removed.
  RunFrames(1);
  EXPECT_TRUE(parent->Children().empty());
}

TEST_F(AssetTemplateTest, InstantiatingSomethingThatIsNotATemplateFails) {
  // The address is found, but it holds a sound, so the failure concerns the type of asset and not
  // a missing entry.
  auto handle = catalogue->InstantiateAsync("Assets/Sounds/Fire.wav", parent);
  RunFrames(1);
  EXPECT_FALSE(handle.Succeeded());
  EXPECT_NE(ErrorText(handle.Error()).find("not template"), std::string::npos);
}

TEST_F(AssetTemplateTest, LoadedTemplateInstantiatesAtOnceWithoutAParent) {
  auto handle = catalogue->LoadAsync<engine::SceneTemplate>("Gun 3");
  RunFrames(1);
  auto sceneTemplate = handle.ResultAs<engine::SceneTemplate>();
  ASSERT_NE(sceneTemplate, nullptr);
  // Once the template is loaded no further frame is needed. With no parent the object can be found
  // by name among the scenes, and each call makes another one.
  SceneObject& object = sceneTemplate->Instantiate();
  EXPECT_EQ(object.Parent(), nullptr);
  EXPECT_EQ(Eng().Scenes().FindByName("Gun 3"), &object);
  EXPECT_NE(&sceneTemplate->Instantiate(), &object);
}

TEST_F(AssetTemplateTest, AnAddressCanBeTakenOnlyOnce) {
  // An address is refused whether a template or a manifest asset already holds it, and an empty
  // one is refused as well. The existing entry stays as it was, as the type check at the end
  // shows.
  EXPECT_FALSE(catalogue->RegisterTemplate("Gun 3", [](SceneObject&) {}));
  EXPECT_FALSE(catalogue->RegisterTemplate("Assets/Sounds/Fire.wav", [](SceneObject&) {}));
  EXPECT_FALSE(catalogue->RegisterTemplate("", [](SceneObject&) {}));
  EXPECT_TRUE(log.Contains("Asset catalogue: the address 'Gun 3' is already taken; the template was not registered."));
  EXPECT_EQ(catalogue->TypeOf("Assets/Sounds/Fire.wav"), AssetType::Sound);
}

}  // namespace
