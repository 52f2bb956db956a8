/*
 * Pins down when an ObservableValue calls its handlers: at once on subscribing, then on changes,
 * with equal values ignored unless a notification is forced. The harder cases act from inside a
 * handler, above all during that first call, when Subscribe has not yet returned: setting the
 * value again, disposing of subscriptions, destroying the value or throwing. Most tests record the
 * values seen in a vector and compare the whole sequence.
 */
#include "engine/messaging/ObservableValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(ObservableValueTest, SubscribeCallsAtOnceWithTheCurrentValueThenOnEveryChange) {
  ObservableValue<std::string> value("idle");
  std::vector<std::string> seen;
  auto subscription = value.Subscribe([&](const std::string& v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<std::string>{"idle"}));

  value.SetValue("running");
  // Equal to the current value, so it adds nothing. The forced call after it repeats "running",
  // which makes four entries in all, counting the first "idle".
  value.SetValue("running");
  value.SetValueAndForceNotify("running");
  value.SetValue("idle");

  EXPECT_EQ(seen, (std::vector<std::string>{"idle", "running", "running", "idle"}));
  EXPECT_EQ(value.Value(), "idle");
}

TEST(ObservableValueTest, ValueSetByAHandlerReachesEveryoneAndIsTheLastTheySee) {
  ObservableValue<int> value(1);
  std::vector<int> first, second;
  auto a = value.Subscribe([&](int v) {
    first.push_back(v);
    // Sets 3 while 2 is still being delivered. Whether the second handler sees the 2 at all is
    // left open; only its last value is checked.
    if (v == 2) value.SetValue(3);
  });
  auto b = value.Subscribe([&](int v) { second.push_back(v); });

  value.SetValue(2);

  EXPECT_EQ(value.Value(), 3);
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.back(), 3) << "no handler is left believing the value is 2";
}

TEST(ObservableValueTest, HandlerSettingTheValueDuringItsFirstCallIsNotifiedOfIt) {
  ObservableValue<int> value(1);
  std::vector<int> earlier, seen;
  auto existing = value.Subscribe([&](int v) { earlier.push_back(v); });
  auto subscription = value.Subscribe([&](int v) {
    seen.push_back(v);
    // Runs inside Subscribe, before it has returned. The new handler must already count as a
    // subscriber, or it would miss the 5 it has just set.
    if (v == 1) value.SetValue(5);
  });

  EXPECT_EQ(seen, (std::vector<int>{1, 5}));
  EXPECT_EQ(earlier, (std::vector<int>{1, 5}));
}

TEST(ObservableValueTest, HandlerMayDisposeSubscriptionsDuringItsFirstCallAndLater) {
  ObservableValue<int> value(1);
  std::vector<int> other, seen;
  auto otherSubscription = value.Subscribe([&](int v) { other.push_back(v); });
  Subscription own;
  // At 1 the handler ends the other subscription, and at 3 its own. The value 4 therefore reaches
  // nobody, and no subscriber is left.
  own = value.Subscribe([&](int v) {
    seen.push_back(v);
    if (v == 1) otherSubscription.Dispose();
    // Not assigned yet during the first call, so this does nothing then; it stops the handler at 3.
    if (v == 3) own.Dispose();
  });

  value.SetValue(2);
  value.SetValue(3);
  value.SetValue(4);

  EXPECT_EQ(other, (std::vector<int>{1}));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(value.SubscriberCount(), 0u);
}

TEST(ObservableValueTest, HandlerMayDestroyTheValueDuringItsFirstCall) {
  // Strings of 50 and 40 characters exceed the usual small-string buffers, so their text is on the
  // heap and a use after freeing can show up.
  auto value = std::make_unique<ObservableValue<std::string>>(std::string(50, 'v'));
  std::string seen;
  auto subscription = value->Subscribe([&, suffix = std::string(40, 's')](const std::string& v) {
    // The value is copied before the reset, because the reference v may not be used once its owner
    // is destroyed.
    seen = v;
    value.reset();
    // The handler is still running: its captures must still be there.
    seen += suffix;
  });

  EXPECT_EQ(seen, std::string(50, 'v') + std::string(40, 's'));
  subscription.Dispose();
}

TEST(ObservableValueTest, ThrowingFirstCallPropagatesAndLeavesNothingSubscribed) {
  ObservableValue<int> value(1);
  EXPECT_THROW((void)value.Subscribe([](int) { throw std::runtime_error("no"); }), std::runtime_error);
  EXPECT_EQ(value.SubscriberCount(), 0u);
  // Would throw again if the failed handler were still subscribed.
  value.SetValue(2);
}

TEST(ObservableValueTest, SubscriptionMayOutliveTheValue) {
  Subscription subscription;
  {
    ObservableValue<int> value(1);
    subscription = value.Subscribe([](int) {});
  }
  subscription.Dispose();
  EXPECT_TRUE(subscription.IsEmpty());
}

}  // namespace
}  // namespace engine
