/*
 * Checks that work started for an owner, such as tweens, routines, subscriptions and task
 * continuations, stops once that owner ends. Kinds lists the ways to start such work on a Probe.
 * One suite runs each kind against both ways of destroying the owner, and a second runs each on a
 * live owner, to show that the work does fire when left alone. Runs are counted in a Tally outside
 * the owner, because the probe cannot be read after its destruction. The remaining tests cover
 * deactivation, a scope ended from within a callback, and scopes and tokens used directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OwnerScope.h"
#include "engine/messaging/Signal.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

namespace {

using engine::Component;
using engine::SceneObject;

// Counts, outside any owner, how often pending work reached its owner.
struct Tally {
  int runs = 0;
};

// An owner whose pending work writes into its own members: a callback that ran after the owner was freed
// would be a use-after-free that the sanitizer build reports.
class Probe : public Component {
 public:
  // Has to be set before the first Hit, which writes through it, and has to outlive the probe.
  Tally* tally = nullptr;
  int hits = 0;
  float value = 0.0f;
  // Held by every callback the work captures: its use count shows whether the work let go of them.
  std::shared_ptr<int> captured = std::make_shared<int>(0);

  void Hit() {
    ++hits;
    ++tally->runs;
  }

  // Waits before each hit, so the first comes after the given time and not at the start. The loop
  // has no end of its own and relies on its owner to stop it.
  engine::Routine Every(double seconds) {
    while (true) {
      co_await engine::WaitForSeconds(seconds);
      Hit();
    }
  }
};

// Starts its routine as soon as it wakes, the common place for a component to do so.
class WakeStarter : public Probe {
 protected:
  // The tally may still be null at this point. The routine waits a second before its first hit,
  // and by then the test has set it.
  void OnCreated() override { (void)StartRoutine(Every(1.0)); }
};

engine::Task<void> After(double seconds) { co_await engine::Delay(seconds); }

// Returns a value so that the form of Then whose callback takes the result is covered too.
engine::Task<int> ValueAfter(double seconds) {
  co_await engine::Delay(seconds);
  co_return 7;
}

// One kind of pending work an owner can start: it first comes due about 1 s later.
struct WorkCase {
  std::string name;
  // Gets the owner to bind to and a signal, which the Subscription kind alone uses.
  std::function<void(Probe&, engine::Signal<>&)> start;
};

// GoogleTest prints a parameter through this operator when a test fails.
std::ostream& operator<<(std::ostream& out, const WorkCase& work) { return out << work.name; }

enum class Ending { DestroyObject, DestroyComponent };

std::ostream& operator<<(std::ostream& out, Ending ending) {
  return out << (ending == Ending::DestroyObject ? "the object is destroyed" : "the component is destroyed");
}

// EnabledRoutine is started through the component and also ends on deactivation, while
// ScopedRoutine is handed to the scheduler with the token of the owner's scope. These two take no
// copy of captured, so for them its expiry shows just that the probe is gone.
std::vector<WorkCase> Kinds() {
  return {
      {"Tween",
       [](Probe& probe, engine::Signal<>&) {
         // The callback's own copy raises the use count, so captured expires only after both the
         // probe and the callback are gone.
         auto keep = probe.captured;
         // A tween calls its setter all the while it runs, not just at its end. The 0.9 s delay
         // keeps it quiet until after the test's first check at 0.5 s.
         engine::Tween::To([&probe] { return probe.value; },
                           [&probe, keep](float next) {
                             probe.value = next;
                             probe.Hit();
                           },
                           1.0f, 1.0)
             .SetDelay(0.9)
             .Owned(probe);
       }},
      {"TweenCompletion",
       [](Probe& probe, engine::Signal<>&) {
         auto keep = probe.captured;
         // The setter does nothing on purpose: the completion at 1.0 s is the one thing here that
         // can count a hit.
         engine::Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0)
             .OnComplete([&probe, keep] { probe.Hit(); })
             .Owned(probe);
       }},
      {"SequenceCallback",
       [](Probe& probe, engine::Signal<>&) {
         auto keep = probe.captured;
         engine::Tween::Sequence().AppendInterval(1.0).AppendCallback([&probe, keep] { probe.Hit(); }).Owned(probe);
       }},
      {"DelayedCall",
       [](Probe& probe, engine::Signal<>&) {
         auto keep = probe.captured;
         engine::Tween::DelayedCall(1.0, [&probe, keep] { probe.Hit(); }).Owned(probe);
       }},
      {"EnabledRoutine", [](Probe& probe, engine::Signal<>&) { (void)probe.StartRoutine(probe.Every(1.0)); }},
      {"ScopedRoutine",
       [](Probe& probe, engine::Signal<>&) {
         (void)engine::RoutineScheduler::Current().Run(probe.Every(1.0), probe.Scope().Token());
       }},
      {"Subscription",
       [](Probe& probe, engine::Signal<>& ping) {
         auto keep = probe.captured;
         // Fires on Publish and not after a time, which is why the test expects a different count
         // for this kind.
         ping.Subscribe(probe.Scope(), [&probe, keep] { probe.Hit(); });
       }},
      {"TaskContinuation",
       [](Probe& probe, engine::Signal<>&) {
         auto keep = probe.captured;
         After(1.0).Then(probe.Scope().Token(), [&probe, keep] { probe.Hit(); });
       }},
      {"TaskResultContinuation",
       [](Probe& probe, engine::Signal<>&) {
         auto keep = probe.captured;
         ValueAfter(1.0).Then(probe.Scope().Token(), [&probe, keep](int value) {
           probe.value = static_cast<float>(value);
           probe.Hit();
         });
       }},
  };
}

class OwnerScopeTest : public testsupport::EngineTest,
                       public ::testing::WithParamInterface<std::tuple<WorkCase, Ending>> {
 protected:
  engine::Signal<> ping;
  Tally tally;
};

class OwnerScopeLiveTest : public testsupport::EngineTest, public ::testing::WithParamInterface<WorkCase> {
 protected:
  engine::Signal<> ping;
  Tally tally;
};

TEST_P(OwnerScopeTest, WorkOfADestroyedOwnerNeverRunsAndLetsGoOfItsCaptures) {
  const auto& [work, ending] = GetParam();
  auto& object = SceneObject::Create("owner");
  auto& probe = object.AddComponent<Probe>();
  probe.tally = &tally;
  // Weak, so that the test itself does not keep the value alive.
  std::weak_ptr<int> captured = probe.captured;
  work.start(probe, ping);
  // Half a second is short of the 0.9 or 1 s at which the timed kinds first fire, so just the
  // subscription has run by the check below.
  RunFor(0.5);
  ping.Publish();
  ASSERT_EQ(tally.runs, work.name == "Subscription" ? 1 : 0) << "the work is still pending";

  if (ending == Ending::DestroyObject) {
    object.Destroy();
  } else {
    probe.Destroy();
  }
  RunFrames(1);
  // The longest kind, the delayed tween, would end 1.9 s after its start. Running to about 3.5 s
  // gives surviving work ample time to show itself.
  RunFor(3.0);
  ping.Publish();
  RunFrames(2);

  // The count has to be what it was before the destruction: a subscription heard the first Publish
  // and must not hear the second.
  EXPECT_EQ(tally.runs, work.name == "Subscription" ? 1 : 0) << "nothing ran on the destroyed owner";
  EXPECT_TRUE(captured.expired()) << "the dropped work let go of what it captured";
  EXPECT_EQ(ping.SubscriberCount(), 0u);
}

TEST_P(OwnerScopeLiveTest, WorkOfALiveOwnerRuns) {
  const WorkCase& work = GetParam();
  auto& probe = SceneObject::Create("owner").AddComponent<Probe>();
  probe.tally = &tally;
  work.start(probe, ping);
  RunFor(2.5);
  ping.Publish();
  // A lower bound, since the number depends on the kind: a single callback hits once, a routine
  // twice within 2.5 s, and the tween once for each value it sets.
  EXPECT_GE(probe.hits, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OwnerScopeTest,
                         ::testing::Combine(::testing::ValuesIn(Kinds()),
                                            ::testing::Values(Ending::DestroyObject, Ending::DestroyComponent)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name +
                                  (std::get<1>(info.param) == Ending::DestroyObject ? "_Object" : "_Component");
                         });
INSTANTIATE_TEST_SUITE_P(Kinds, OwnerScopeLiveTest, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return info.param.name; });

using OwnerScopeRulesTest = testsupport::EngineTest;

TEST_F(OwnerScopeRulesTest, DeactivationStopsEnabledRoutinesForGoodButNotLifetimeWork) {
  Tally tally;
  auto& object = SceneObject::Create("owner");
  auto& probe = object.AddComponent<Probe>();
  probe.tally = &tally;
  (void)probe.StartRoutine(probe.Every(1.0));
  // Due 0.3 s after the deactivation at 1.2 s, so it can run only if work bound to the lifetime
  // outlasts the active state.
  engine::Tween::DelayedCall(1.5, [&probe] { probe.value = 1.0f; }).Owned(probe);
  RunFor(1.2);
  ASSERT_EQ(probe.hits, 1);

  object.SetActive(false);
  RunFor(3.0);
  EXPECT_EQ(probe.hits, 1) << "the routine ended with the deactivation";
  EXPECT_EQ(probe.value, 1.0f) << "work bound to the lifetime goes on";

  object.SetActive(true);
  RunFor(3.0);
  EXPECT_EQ(probe.hits, 1) << "reactivating does not bring the old routine back";
  EXPECT_TRUE(probe.StartRoutine(probe.Every(1.0)).IsValid());
  // A little over one period, enough for one more hit and too short for two.
  RunFor(1.1);
  EXPECT_EQ(probe.hits, 2) << "a routine started after reactivation runs";

  object.SetActive(false);
  EXPECT_FALSE(probe.StartRoutine(probe.Every(1.0)).IsValid()) << "an inactive component starts no routine";
}

TEST_F(OwnerScopeRulesTest, ARoutineStartedWhenTheComponentWakesRunsUntilItsObjectIsDeactivated) {
  Tally tally;
  auto& object = SceneObject::Create("owner");
  auto& starter = object.AddComponent<WakeStarter>();
  starter.tally = &tally;
  // Two waits of 1 s fit in, with a small margin for the frame steps, and a third does not.
  RunFor(2.05);
  EXPECT_EQ(starter.hits, 2);
  object.SetActive(false);
  RunFor(2.0);
  EXPECT_EQ(starter.hits, 2);
}

TEST_F(OwnerScopeRulesTest, ACallbackThatEndsTheScopeStopsTheRestOfTheStep) {
  auto& object = SceneObject::Create("owner");
  std::vector<std::string> calls;
  // Both callbacks are due at the same moment, 0.5 s, so one step would run them back to back. The
  // end of the scope has to be noticed between two callbacks of a step, not just at the next
  // frame.
  engine::Tween::Sequence()
      .AppendInterval(0.5)
      .AppendCallback([&] {
        calls.push_back("first");
        object.Scope().End();
      })
      .AppendCallback([&] { calls.push_back("second"); })
      .OnComplete([&] { calls.push_back("complete"); })
      .Owned(object);
  RunFor(2.0);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(OwnerScopeRulesTest, WorkStartedOnAnEndedScopeIsDroppedAtOnce) {
  engine::OwnerScope scope;
  // A new scope starts out live, so it must be ended first for the calls below to meet a dead one.
  scope.End();
  int runs = 0;
  engine::Signal<> ping;
  ping.Subscribe(scope, [&] { ++runs; });
  EXPECT_EQ(ping.SubscriberCount(), 0u);
  // A coroutine made from a lambda reads its captures from the lambda object, so that object is a
  // named local which lasts as long as the routine could.
  auto routine = [&]() -> engine::Routine {
    ++runs;
    co_return;
  };
  EXPECT_FALSE(Eng().Routines().Run(routine(), scope.Token()).IsValid());
  engine::Tween::DelayedCall(0.1, [&] { ++runs; }).BindTo(scope.Token());
  After(0.1).Then(scope.Token(), [&] { ++runs; });
  auto bound = scope.Bind([&] { ++runs; });
  // The wrapper can still be called after the end of its scope, and the call then does nothing.
  bound();
  // Goes past the 0.1 s at which the tween and the task would come due.
  RunFor(1.0);
  ping.Publish();
  EXPECT_EQ(runs, 0);
}

TEST(OwnerScopeTokenTest, ATokenBelongsToOneStretchOfItsScope) {
  engine::OwnerScope scope;
  engine::OwnerToken unowned;
  EXPECT_TRUE(unowned.IsAlive()) << "a token of no scope binds nothing";
  auto first = scope.Token();
  EXPECT_TRUE(first.IsAlive());
  scope.End();
  EXPECT_FALSE(first.IsAlive());
  EXPECT_FALSE(scope.Token().IsAlive());
  // Begin opens a new stretch with live tokens of its own. If it revived old ones too, work
  // already given up would come back.
  scope.Begin();
  auto second = scope.Token();
  EXPECT_TRUE(second.IsAlive());
  EXPECT_FALSE(first.IsAlive()) << "the old stretch stays over";
  int calls = 0;
  auto bound = scope.Bind([&calls](int by) { calls += by; });
  bound(2);
  scope.End();
  // Dropped because the scope has ended, so the sum stays 2 and does not become 7.
  bound(5);
  EXPECT_EQ(calls, 2);
}

}  // namespace
