/*
 * Checks how AssetLoader creates scene objects asynchronously and ties each one to an AssetTag. A
 * test requests objects, steps the engine frame by frame, then reads the returned tasks and the
 * loader's per-tag list. Two counters show what is still held: ItemVisual::alive for objects in
 * the scene and LiveLoads() for template loads in the catalogue. Cleaning a tag has to bring down
 * both, though objects only go at the end of a frame.
 */
#include "app/assets/AssetLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "LoaderTestFixture.h"
#include "app/assets/AssetTag.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using quelmar::AssetLoader;
using quelmar::AssetTag;

// Counts the item visuals alive, through their components' lifetime callbacks.
struct ItemVisual : engine::Component {
  // Static, so the count outlives a single test; the fixture constructor sets it back to zero.
  static inline int alive = 0;
  void OnCreated() override { ++alive; }
  void OnDestroyed() override { --alive; }
};

class AssetLoaderTest : public testsupport::LoaderTest {
 protected:
  AssetLoaderTest() {
    ItemVisual::alive = 0;
    auto& assets = OpenCatalogue();
    assets.RegisterTemplate("Taser 7", [](SceneObject& root) { root.AddComponent<ItemVisual>(); });
    assets.RegisterTemplate("Bomb 2", [](SceneObject& root) { root.AddComponent<ItemVisual>(); });
    // The template exists but its builder throws, which gives a failure during building as opposed
    // to an address that is not registered.
    assets.RegisterTemplate("Broken", [](SceneObject&) { throw std::runtime_error("no visual"); });
  }

  AssetLoader loader;
};

TEST_F(AssetLoaderTest, CreatesANewObjectEachCallAtTheGivenLocalPosition) {
  auto& parent = SceneObject::Create("stage");
  auto first = loader.InstantiateAssetAsyncU("Taser 7", AssetTag::GameplayScene, {0, 2.25f, 0}, nullptr);
  auto second = loader.InstantiateAssetAsyncU("Taser 7", AssetTag::GameplayScene, {1, 1.5f, 0}, &parent);
  // No frame has run since the request, so even a registered template must not complete inside the
  // call.
  EXPECT_FALSE(first.IsCompleted());
  RunFrames(1);
  ASSERT_TRUE(first.IsCompleted());
  SceneObject* a = first.Result();
  SceneObject* b = second.Result();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetTransform().localPosition, (Vec3{0, 2.25f, 0}));
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), &parent);
  EXPECT_EQ(b->GetTransform().localPosition, (Vec3{1, 1.5f, 0}));
  EXPECT_EQ(ItemVisual::alive, 2);
}

TEST_F(AssetLoaderTest, CleaningATagDestroysEverythingCreatedUnderIt) {
  auto first = loader.InstantiateAssetAsyncU("Taser 7", AssetTag::GameplayScene, {}, nullptr);
  auto second = loader.InstantiateAssetAsyncU("Bomb 2", AssetTag::GameplayScene, {}, nullptr);
  auto other = loader.InstantiateAssetAsyncU("Bomb 2", AssetTag::GameUi, {}, nullptr);
  RunFrames(1);
  // Two objects under GameplayScene plus one under GameUi; cleaning the first tag must leave
  // exactly one.
  EXPECT_EQ(ItemVisual::alive, 3);
  EXPECT_EQ(loader.GetCacheListGO(AssetTag::GameplayScene).size(), 2u);

  loader.CleanAssetWithTag(AssetTag::GameplayScene);
  EXPECT_TRUE(loader.GetCacheListGO(AssetTag::GameplayScene).empty());
  RunFrames(1);  // destruction happens at the end of a frame
  EXPECT_EQ(ItemVisual::alive, 1);
  EXPECT_NE(other.Result(), nullptr);
  EXPECT_EQ(catalogue->LiveLoads(), 1u);  // only the GameUi item's template is still held
}

TEST_F(AssetLoaderTest, CleaningATagThatWasNeverUsedCreatesItsEmptyListAndReleasesNothing) {
  auto kept = loader.InstantiateAssetAsyncU("Taser 7", AssetTag::GameplayScene, {}, nullptr);
  RunFrames(1);
  loader.CleanAssetWithTag(AssetTag::CallingScreen);
  RunFrames(1);
  EXPECT_TRUE(loader.GetCacheListGO(AssetTag::CallingScreen).empty());
  EXPECT_EQ(ItemVisual::alive, 1);
}

TEST_F(AssetLoaderTest, CleaningBeforeTheObjectArrivesMeansItIsNeverMade) {
  auto pending = loader.InstantiateAssetAsyncU("Taser 7", AssetTag::GameplayScene, {}, nullptr);
  // No frame runs between request and clean, so the creation is still pending and its task ends
  // canceled, not faulted.
  loader.CleanAssetWithTag(AssetTag::GameplayScene);
  RunFrames(3);
  EXPECT_TRUE(pending.IsCanceled());
  EXPECT_EQ(ItemVisual::alive, 0);
}

TEST_F(AssetLoaderTest, FailedCreationFailsTheTaskAndStaysRecordedUntilTheNextClean) {
  auto broken = loader.InstantiateAssetAsyncU("Broken", AssetTag::GameplayScene, {}, nullptr);
  // "Gun 99" has no template, so this request fails on the lookup, unlike "Broken".
  auto missing = loader.InstantiateAssetAsyncU("Gun 99", AssetTag::GameplayScene, {}, nullptr);
  RunFrames(1);
  EXPECT_TRUE(broken.IsFaulted());
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_EQ(loader.GetCacheListGO(AssetTag::GameplayScene).size(), 2u);
  // Failed requests still count as loads, one each, until the clean releases them.
  EXPECT_EQ(catalogue->LiveLoads(), 2u);
  loader.CleanAssetWithTag(AssetTag::GameplayScene);
  EXPECT_EQ(catalogue->LiveLoads(), 0u);
}

TEST_F(AssetLoaderTest, CreationStillArrivesWhenTheLoaderIsGoneMeanwhile) {
  auto transient = std::make_unique<AssetLoader>();
  auto pending = transient->InstantiateAssetAsyncU("Bomb 2", AssetTag::GameplayScene, {0, 1.5f, 0}, nullptr);
  // Destroying the loader, unlike cleaning the tag, does not cancel a creation already under way.
  transient.reset();
  RunFrames(1);
  ASSERT_NE(pending.Result(), nullptr);
  EXPECT_EQ(pending.Result()->GetTransform().localPosition, (Vec3{0, 1.5f, 0}));
}

}  // namespace
