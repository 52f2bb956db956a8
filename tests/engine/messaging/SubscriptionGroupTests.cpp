/*
 * Checks the container that holds many subscriptions and ends them together. Signals supply the
 * members, and their call counts and subscriber counts show whether the handlers are really gone.
 * Clear empties a group that stays usable, whereas Dispose closes it for good, and destruction
 * ends the members too.
 */
#include "engine/messaging/SubscriptionGroup.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/messaging/Signal.h"

namespace engine {
namespace {

TEST(SubscriptionGroupTest, KeepsMembersUntilClearedAndStaysUsableAfterwards) {
  Signal<> signal;
  int calls = 0;
  SubscriptionGroup group;
  group.Add(signal.Subscribe([&] { ++calls; }));
  group.Add(signal.Subscribe([&] { ++calls; }));
  EXPECT_EQ(group.Count(), 2u);
  signal.Publish();
  EXPECT_EQ(calls, 2);

  group.Clear();
  signal.Publish();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(group.Count(), 0u);
  EXPECT_FALSE(group.IsDisposed());

  // The call count goes from 2 to 3, so the new member works and neither of the two cleared ones
  // came back.
  group.Add(signal.Subscribe([&] { ++calls; }));
  signal.Publish();
  EXPECT_EQ(calls, 3);
}

TEST(SubscriptionGroupTest, DisposedGroupDisposesMembersAndEveryLaterAddition) {
  Signal<> signal;
  int calls = 0;
  SubscriptionGroup group;
  group.Add(signal.Subscribe([&] { ++calls; }));

  group.Dispose();
  // A disposed group ends whatever is added to it at once, so code that subscribes late, after its
  // owner has shut down, leaves no handler behind.
  group.Add(signal.Subscribe([&] { ++calls; }));
  signal.Publish();

  EXPECT_TRUE(group.IsDisposed());
  EXPECT_EQ(group.Count(), 0u);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(signal.SubscriberCount(), 0u);
}

TEST(SubscriptionGroupTest, DestroyingTheGroupDisposesItsMembers) {
  Signal<> signal;
  {
    SubscriptionGroup group;
    group.Add(signal.Subscribe([] {}));
    group.Add(signal.Subscribe([] {}));
  }
  EXPECT_EQ(signal.SubscriberCount(), 0u);
}

// Runs an action when destroyed, standing for a handler capture whose owner reacts to being released.
struct OnDestroy {
  std::function<void()> action;
  ~OnDestroy() {
    // Calling an empty std::function throws, and an exception leaving a destructor ends the
    // program, hence the check.
    if (action) action();
  }
};

TEST(SubscriptionGroupTest, ClearIsSafeWhenAReleasedHandlerAddsToTheGroup) {
  Signal<> signal;
  SubscriptionGroup group;
  auto hook = std::make_shared<OnDestroy>();
  hook->action = [&] { group.Add(signal.Subscribe([] {})); };
  group.Add(signal.Subscribe([hook] {}));
  group.Add(signal.Subscribe([] {}));
  // Drops the test's own reference, so the handler's capture is the last owner and the action runs
  // exactly when Clear releases that handler.
  hook.reset();

  // Releasing the first member runs the hook, which calls Add on this same group while it is being
  // cleared. The clearing must neither trip over the changed list nor discard the newcomer.
  group.Clear();

  EXPECT_EQ(group.Count(), 1u) << "the member added while clearing is kept";
  EXPECT_EQ(signal.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace engine
