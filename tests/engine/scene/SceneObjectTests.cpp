/*
 * Checks the scene tree and the life of components in it. A recording component writes each
 * callback into a shared journal, and the tests change activity, parents, scenes or links and then
 * compare the journal with the expected order. Many effects are immediate, but start and frame
 * callbacks and the completion of a destruction need a frame to run, so the order of RunFrames and
 * the checks matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::SceneObject;

// Records every callback it hears, with its own name, into a shared journal.
class Recorder : public engine::Component {
 public:
  // The journal is borrowed as a raw pointer and shared by several recorders, which makes the
  // order of callbacks across different objects visible.
  Recorder(std::vector<std::string>* journal, std::string name) : _journal(journal), _name(std::move(name)) {}
  // Frame callbacks are counted and kept out of the journal, so the expected lists do not depend
  // on how many frames a test runs.
  int frames = 0;

 protected:
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { ++frames; }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
  void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }

 private:
  // Entries have the form name:event, for example "a:created".
  void Note(const std::string& what) { _journal->push_back(_name + ":" + what); }
  std::vector<std::string>* _journal;
  std::string _name;
};

class SceneObjectTest : public testsupport::EngineTest {
 protected:
  std::vector<std::string> journal;
};

TEST_F(SceneObjectTest, ComponentLifecycleRunsInItsFixedOrder) {
  auto& object = SceneObject::Create("a");
  auto& recorder = object.AddComponent<Recorder>(&journal, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled"}));
  EXPECT_EQ(recorder.frames, 0);

  RunFrames(1);
  EXPECT_EQ(journal.back(), "a:start");
  EXPECT_EQ(recorder.frames, 1) << "start and the first frame callback happen in the same frame";

  // Destroy just marks the object; the disabled and destroyed callbacks come when the frame ends,
  // so code later in the same frame can still use the reference.
  object.Destroy();
  EXPECT_EQ(journal.back(), "a:start") << "destruction waits for the end of the frame";
  RunFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled", "a:start", "a:disabled", "a:destroyed"}));
}

TEST_F(SceneObjectTest, InactiveObjectDefersCreationUntilFirstActivation) {
  auto& parent = SceneObject::Create("parent");
  parent.SetActive(false);
  // The child's own flag is on, but its parent is inactive, so a component added to it gets no
  // callback at all, not even for creation.
  auto& child = SceneObject::Create("child", &parent);
  auto& recorder = child.AddComponent<Recorder>(&journal, "c");
  RunFrames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(recorder.frames, 0);

  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:created", "c:enabled"}));
  parent.SetActive(false);
  EXPECT_EQ(journal.back(), "c:disabled");
  // The second activation brings an enabled entry without another created one: creation belongs to
  // the first activation alone.
  parent.SetActive(true);
  EXPECT_EQ(journal.back(), "c:enabled") << "creation runs once only";
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:created"), 1);
}

// An object is active in the tree only if its own flag and those of its ancestors are on. Toggling
// the parent must not override the child's flag, so the journal stays empty.
TEST_F(SceneObjectTest, ChildWithOwnFlagOffStaysInactiveWhenParentActivates) {
  auto& parent = SceneObject::Create("parent");
  auto& child = SceneObject::Create("child", &parent);
  child.SetActive(false);
  child.AddComponent<Recorder>(&journal, "c");
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(SceneObjectTest, DestroyingParentDisablesEveryComponentBeforeAnyIsDestroyed) {
  auto& parent = SceneObject::Create("parent");
  parent.AddComponent<Recorder>(&journal, "p");
  auto& child = SceneObject::Create("child", &parent);
  child.AddComponent<Recorder>(&journal, "c");
  RunFrames(1);
  journal.clear();
  // A weak reference shows whether the subtree was really freed, which a plain reference could not
  // tell once the object is gone.
  std::weak_ptr<SceneObject> weakChild = child.Weak();

  parent.Destroy();
  RunFrames(1);
  // Disabling runs through the whole subtree, parent first, before the first destroyed callback. A
  // component can therefore still reach its neighbours while it is being disabled.
  EXPECT_EQ(journal, (std::vector<std::string>{"p:disabled", "c:disabled", "p:destroyed", "c:destroyed"}));
  EXPECT_TRUE(weakChild.expired()) << "the subtree is freed once it leaves the tree";
}

TEST_F(SceneObjectTest, DestroyingOneComponentLeavesTheObjectAndItsOtherComponents) {
  auto& object = SceneObject::Create("a");
  auto& first = object.AddComponent<Recorder>(&journal, "first");
  auto& second = object.AddComponent<Recorder>(&journal, "second");
  // The lookup skips this component at once, while its removal from the component list is checked
  // after the frame.
  first.Destroy();
  EXPECT_EQ(object.GetComponent<Recorder>(), &second) << "a destroyed component is no longer found";
  RunFrames(1);
  EXPECT_EQ(object.Components().size(), 1u);
  EXPECT_TRUE(object.ActiveInHierarchy());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "first:destroyed"), 1);
  EXPECT_EQ(second.frames, 1);
}

TEST_F(SceneObjectTest, ComponentEnabledDuringFrameStartsNextFrame) {
  // A component that, on its first frame, adds another one: the new one must not run OnFrame before
  // OnStart, and starts on the following frame.
  struct Spawner : engine::Component {
    std::vector<std::string>* journal = nullptr;
    Recorder* spawned = nullptr;
    void OnFrame() override {
      if (spawned == nullptr) spawned = &Object().AddComponent<Recorder>(journal, "late");
    }
  };
  auto& object = SceneObject::Create("a");
  auto& spawner = object.AddComponent<Spawner>();
  // Set after the component is added, which is early enough because it is first read in OnFrame,
  // and no frame has run yet.
  spawner.journal = &journal;
  RunFrames(1);
  ASSERT_NE(spawner.spawned, nullptr);
  // The component was added in the middle of the frame, so it has not started and must not get a
  // frame callback; both happen in the next frame, which brings the count to 1.
  EXPECT_EQ(spawner.spawned->frames, 0);
  RunFrames(1);
  EXPECT_EQ(journal.back(), "late:start");
  EXPECT_EQ(spawner.spawned->frames, 1);
}

TEST_F(SceneObjectTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void OnFrame() override { throw std::runtime_error("boom"); }
  };
  auto& object = SceneObject::Create("a");
  // Added before the recorder, so the frame callbacks have to get past the exception to reach it.
  // Two frames mean two throws, and the recorder still counts 2.
  object.AddComponent<Thrower>();
  auto& recorder = object.AddComponent<Recorder>(&journal, "after");
  RunFrames(2);
  EXPECT_EQ(recorder.frames, 2);
  EXPECT_TRUE(log.ContainsSubstring("Thrower.OnFrame failed: boom"));
}

TEST_F(SceneObjectTest, PauseReachesActiveComponentsOnly) {
  auto& active = SceneObject::Create("active");
  active.AddComponent<Recorder>(&journal, "on");
  auto& inactive = SceneObject::Create("inactive");
  inactive.AddComponent<Recorder>(&journal, "off");
  inactive.SetActive(false);
  // Drops the creation, enabling and disabling entries, leaving the two pause callbacks as the
  // complete expected list.
  journal.clear();
  Eng().SetPaused(true);
  Eng().SetPaused(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"on:pause", "on:resume"}));
}

TEST_F(SceneObjectTest, FindByTypeNameAndTagAcrossTheTree) {
  auto& root = SceneObject::Create("root");
  // Nested calls build root, mid and deep in one chain, so the searches must go through more than
  // one level.
  auto& deep = SceneObject::Create("deep", &SceneObject::Create("mid", &root));
  deep.AddComponent<Recorder>(&journal, "d");
  deep.AddTag("UI", "Main");
  auto& scenes = Eng().Scenes();
  EXPECT_EQ(scenes.FindByName("deep"), &deep);
  EXPECT_EQ(scenes.FindWithTag("UI", "Main"), &deep);
  // Both parts of the tag must match; sharing the first part is not enough.
  EXPECT_EQ(scenes.FindWithTag("UI", "Other"), nullptr);
  EXPECT_NE(scenes.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(root.FindDescendant("deep"), &deep);

  // Switching off the root makes deep inactive through its ancestors. Searches then miss it unless
  // the caller passes true to include inactive objects.
  root.SetActive(false);
  EXPECT_EQ(scenes.FindByName("deep"), nullptr) << "name lookup sees active objects only";
  EXPECT_EQ(scenes.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(scenes.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(SceneObjectTest, ReparentingMovesActivationWithTheNewParent) {
  auto& off = SceneObject::Create("off");
  off.SetActive(false);
  auto& object = SceneObject::Create("a");
  object.AddComponent<Recorder>(&journal, "a");
  journal.clear();
  // The object's own flag stays on, but the inactive parent makes it inactive in the tree, so its
  // component is disabled at once.
  object.SetParent(&off);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:disabled"}));
  EXPECT_EQ(object.Parent(), &off);
  // A null parent makes the object a root of the active scene, where its own flag alone decides,
  // so it is enabled again.
  object.SetParent(nullptr);
  EXPECT_EQ(journal.back(), "a:enabled");
  EXPECT_EQ(object.GetScene(), &Eng().Scenes().ActiveScene());
}

TEST_F(SceneObjectTest, SceneLoadKeepsSurvivingObjectsAndRebuildsTheRest) {
  int builds = 0;
  Eng().Scenes().RegisterScene("Level", [&] {
    ++builds;
    SceneObject::Create("level-object").AddComponent<Recorder>(&journal, "level");
  });
  auto& keeper = SceneObject::Create("keeper");
  keeper.AddComponent<Recorder>(&journal, "keeper");
  // Without this mark the object would be removed by the load in the same way as "doomed".
  keeper.MarkSurviveSceneLoads();
  auto& doomed = SceneObject::Create("doomed");
  doomed.AddComponent<Recorder>(&journal, "doomed");

  // Called outside a frame, the load takes effect before it returns: the builder has run and the
  // old object can no longer be found.
  ASSERT_TRUE(Eng().Scenes().LoadScene("Level"));
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Eng().Scenes().FindByName("doomed"), nullptr);
  EXPECT_NE(Eng().Scenes().FindByName("keeper"), nullptr);

  // A reload asked for during a frame happens at the end of that frame.
  struct Reloader : engine::Component {
    void OnFrame() override {
      // The component sits on the surviving object and so lives through the reload. The flag stops
      // it from asking again in the second frame, which would make a third build.
      if (!done) done = GetEngine().Scenes().ReloadActiveScene();
    }
    bool done = false;
  };
  keeper.AddComponent<Reloader>();
  RunFrames(2);
  EXPECT_EQ(builds, 2);
  // One level object from the first build is destroyed by the reload, and its replacement is still
  // alive.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "level:destroyed"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "keeper:destroyed"), 0);
  // A scene name that was never registered makes the load return false.
  EXPECT_FALSE(Eng().Scenes().LoadScene("Nowhere"));
}

TEST_F(SceneObjectTest, LinkedObjectsAreHeldWeaklyAndDeadOnesDropOut) {
  auto& view = SceneObject::Create("view");
  auto& overlay = SceneObject::Create("overlay");  // a root of its own, elsewhere in the scene
  auto& visual = SceneObject::Create("visual");
  view.AddLinkedObject(overlay.Weak().lock());
  view.AddLinkedObject(visual.Weak().lock());
  view.AddLinkedObject(overlay.Weak().lock());  // twice: kept once
  view.AddLinkedObject(view.Weak().lock());     // itself: ignored
  view.AddLinkedObject(nullptr);
  auto linked = view.LinkedObjects();
  // Five additions leave two entries, since the repeat, the object itself and the null are all
  // dropped; the first additions set the order.
  ASSERT_EQ(linked.size(), 2u);
  EXPECT_EQ(linked[0].get(), &overlay);
  EXPECT_EQ(linked[1].get(), &visual);

  visual.Destroy();
  EXPECT_EQ(view.LinkedObjects().size(), 1u) << "a destroyed object drops out at once";
  Eng().RunFrame();
  // Checked again after the frame, when the destroyed object has left the tree, to show that the
  // remaining link is untouched.
  ASSERT_EQ(view.LinkedObjects().size(), 1u);
  EXPECT_EQ(view.LinkedObjects()[0].get(), &overlay);
  EXPECT_EQ(overlay.LinkedObjects().size(), 0u) << "links go one way";
}

TEST_F(SceneObjectTest, FindDescendantOrLinkedSearchesTheTreeFirstThenTheLinks) {
  auto& view = SceneObject::Create("view");
  auto& controller = SceneObject::Create("controller", &view);
  auto& overlay = SceneObject::Create("overlay");
  auto& label = SceneObject::Create("label", &overlay);
  // The link is on a child of the starting object, so the search has to consider links found
  // anywhere in the tree below the start, not just its own.
  controller.AddLinkedObject(overlay.Weak().lock());
  // The label is neither below the view nor linked itself; it is found by following the link to
  // the overlay and searching that object's children.
  EXPECT_EQ(view.FindDescendantOrLinked("label"), &label);
  EXPECT_EQ(view.FindDescendantOrLinked("overlay"), &overlay);
  EXPECT_EQ(view.FindDescendantOrLinked("view"), nullptr) << "the start itself is not a match";

  // The label's own flag stays on, but it can be reached only through the overlay, so an inactive
  // overlay hides it unless the second argument is true.
  overlay.SetActive(false);
  EXPECT_EQ(view.FindDescendantOrLinked("label", false), nullptr) << "an inactive link is not searched";
  EXPECT_EQ(view.FindDescendantOrLinked("label", true), &label);
}

}  // namespace
