// The object pool: lending, taking back and reusing objects, pre-warming, bad releases, and objects that
// die while the pool holds them.

#include "engine/scene/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/SceneTemplate.h"
#include "engine/core/Errors.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::ObjectPool;
using engine::SceneObject;

// Counts how often the effect comes into play.
class Spark : public engine::Component {
 public:
  int enables = 0;
  int disables = 0;

 protected:
  void OnEnabled() override { ++enables; }
  void OnDisabled() override { ++disables; }
};

class ObjectPoolTest : public testsupport::EngineTest {
 protected:
  // The factory captures the fixture and counts each object it makes, so the tests can tell a
  // reused object from a new one. The counter is shared by all pools made in one test.
  ObjectPool MakePool() {
    return ObjectPool([this](SceneObject* parent) -> SceneObject& {
      ++made;
      auto& object = SceneObject::Create("Spark " + std::to_string(made), parent);
      object.AddComponent<Spark>();
      return object;
    });
  }
  int made = 0;
};

TEST_F(ObjectPoolTest, AReleasedObjectIsLentAgainActiveAndAwakeUnderTheAskedParent) {
  ObjectPool pool = MakePool();
  auto& muzzle = SceneObject::Create("Muzzle");
  auto& barrel = SceneObject::Create("Barrel");

  SceneObject& first = pool.Get(&muzzle);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(first.Parent(), &muzzle);
  EXPECT_TRUE(first.ActiveInHierarchy());
  EXPECT_EQ(pool.LentCount(), 1u);

  ASSERT_TRUE(pool.Release(first));
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_EQ(first.Parent(), &muzzle) << "a released object stays where it was";
  EXPECT_EQ(pool.IdleCount(), 1u);

  SceneObject& again = pool.Get(&barrel);
  // The same address and an unchanged counter prove reuse; the object is also moved from its old
  // parent to the one asked for now.
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(again.Parent(), &barrel);
  EXPECT_TRUE(again.ActiveInHierarchy());
  // One enable comes from the first Get and one from the second, with the single disable from the
  // release between them.
  EXPECT_EQ(again.GetComponent<Spark>()->enables, 2);
  EXPECT_EQ(again.GetComponent<Spark>()->disables, 1);
}

TEST_F(ObjectPoolTest, PrewarmedObjectsWaitAsleepAndServeTheGetsWithoutMakingMore) {
  ObjectPool pool = MakePool();
  auto& holder = SceneObject::Create("Holder");
  pool.Prewarm(3, &holder);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(pool.IdleCount(), 3u);
  // Sleeping objects already sit under the holder, so they must be inactive or they would take
  // part in the scene before anyone asked for them.
  for (const auto& child : holder.Children()) EXPECT_FALSE(child->ActiveSelf());

  SceneObject& a = pool.Get(&holder);
  SceneObject& b = pool.Get(&holder);
  SceneObject& c = pool.Get(&holder);
  EXPECT_EQ(made, 3);
  EXPECT_NE(&a, &b);
  EXPECT_NE(&b, &c);
  // The three idle objects are all lent by now, so this call has to make number 4.
  pool.Get(&holder);
  EXPECT_EQ(made, 4) << "a fourth at once needs a new one";
  // Nothing is idle at this point, so filling up to 2 makes two more and the counter goes from 4
  // to 6; lent objects do not count towards the target.
  pool.Prewarm(2, &holder);
  EXPECT_EQ(made, 6) << "prewarm fills the idle objects up to the count";
}

// Release returns false and leaves the object active when it belongs to another pool or to none.
// Putting such an object to sleep would switch off something that another part of the program is
// using.
TEST_F(ObjectPoolTest, AReleaseOfAStrangerOrOfAnObjectAlreadyBackChangesNothing) {
  ObjectPool pool = MakePool();
  ObjectPool other = MakePool();
  SceneObject& lent = pool.Get();
  SceneObject& foreign = other.Get();
  auto& plain = SceneObject::Create("Plain");

  EXPECT_FALSE(pool.Release(foreign));
  EXPECT_FALSE(pool.Release(plain));
  EXPECT_TRUE(foreign.ActiveSelf());
  EXPECT_TRUE(plain.ActiveSelf());
  ASSERT_TRUE(pool.Release(lent));
  EXPECT_FALSE(pool.Release(lent));
  EXPECT_EQ(pool.IdleCount(), 1u) << "a double release must not lend the object twice";
  EXPECT_TRUE(log.ContainsSubstring("'Plain' was not taken from this pool"));
  EXPECT_TRUE(log.ContainsSubstring("is already back in the pool"));
}

TEST_F(ObjectPoolTest, IdleObjectsThatDieWithTheirParentAreForgottenAndReplaced) {
  ObjectPool pool = MakePool();
  auto& gun = SceneObject::Create("Gun");
  pool.Prewarm(2, &gun);
  gun.Destroy();
  // Destruction is completed at the end of a frame, so one frame must pass before the two idle
  // objects are really gone.
  RunFrames(1);

  SceneObject& fresh = pool.Get();
  // Two objects were made by Prewarm and the third by this Get, which shows that the pool did not
  // hand out either dead one.
  EXPECT_EQ(made, 3);
  EXPECT_TRUE(fresh.ActiveInHierarchy());
  EXPECT_EQ(pool.IdleCount(), 0u);
  EXPECT_EQ(pool.LentCount(), 1u);
}

TEST_F(ObjectPoolTest, AnObjectWhoseParentIsBeingDestroyedIsNotLent) {
  ObjectPool pool = MakePool();
  auto& gun = SceneObject::Create("Gun");
  SceneObject& first = pool.Get(&gun);
  ASSERT_TRUE(pool.Release(first));
  gun.Destroy();  // gone at the end of the frame, but still in the tree now
  // The idle object is still in memory, but lending it would give the caller something that
  // vanishes with its parent within the same frame.
  SceneObject& next = pool.Get();
  EXPECT_NE(&next, &first);
  RunFrames(1);
  // The new object was requested without a parent, so the end of the old parent does not affect
  // it.
  EXPECT_TRUE(next.ActiveInHierarchy());
}

TEST_F(ObjectPoolTest, ThePoolTakesItsIdleObjectsWithItAndLeavesTheLentOnesToTheirHolders) {
  // Weak references let the test watch both objects without keeping them alive, which would hide
  // whether the pool had let them go.
  std::weak_ptr<SceneObject> idle;
  std::weak_ptr<SceneObject> lent;
  {
    ObjectPool pool = MakePool();
    idle = pool.Get().Weak();
    lent = pool.Get().Weak();
    ASSERT_TRUE(pool.Release(*idle.lock()));
  }
  // The pool is already gone here; the frame lets the destruction of its idle object finish. The
  // lent object stays active because its holder is now responsible for it.
  RunFrames(1);
  EXPECT_TRUE(idle.expired());
  ASSERT_FALSE(lent.expired());
  EXPECT_TRUE(lent.lock()->ActiveSelf());
}

TEST_F(ObjectPoolTest, ATemplatePoolMakesItsObjectsFromTheTemplate) {
  auto flare = std::make_shared<engine::SceneTemplate>(
      "Effects/Flare", "Flare", [](SceneObject& root) { root.AddComponent<Spark>(); },
      engine::TemplateActivation::Active);
  ObjectPool pool = ObjectPool::FromTemplate(flare);
  SceneObject& object = pool.Get();
  EXPECT_EQ(object.Name(), "Flare");
  ASSERT_NE(object.GetComponent<Spark>(), nullptr);
  // A count of 1 shows that making an object from an active template and lending it enables the
  // component once, not twice.
  EXPECT_EQ(object.GetComponent<Spark>()->enables, 1);

  // A missing template and an empty factory are both refused when the pool is built, not at the
  // first Get.
  EXPECT_THROW(ObjectPool::FromTemplate(nullptr), engine::ArgumentError);
  EXPECT_THROW(ObjectPool(ObjectPool::Factory{}), engine::ArgumentError);
}

}  // namespace
