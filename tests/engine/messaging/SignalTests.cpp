/*
 * Exercises the signal type through its public calls: handlers go in with Subscribe, which returns
 * a Subscription that controls how long the handler stays, and Publish calls the handlers in the
 * order they were added. Plain tests cover order, lifetime, moves and exceptions. A parameterised
 * suite then lets the middle of three handlers change the signal during a delivery and compares
 * that delivery and the next one. The last part checks at compile time and at run time that an
 * owned signal can be published by its owner, while other code can just subscribe.
 */
#include "engine/messaging/Signal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

TEST(SignalTest, CallsHandlersInSubscriptionOrderWithTheArguments) {
  Signal<int, const std::string&> signal;
  Calls calls;
  // The returned subscription is kept in a named variable because its destruction removes the
  // handler; a discarded result would leave nothing to call.
  auto first =
      signal.Subscribe([&](int n, const std::string& s) { calls.push_back("first " + s + std::to_string(n)); });
  auto second =
      signal.Subscribe([&](int n, const std::string& s) { calls.push_back("second " + s + std::to_string(n)); });
  auto third =
      signal.Subscribe([&](int n, const std::string& s) { calls.push_back("third " + s + std::to_string(n)); });

  signal.Publish(7, "x");

  EXPECT_EQ(calls, (Calls{"first x7", "second x7", "third x7"}));
  EXPECT_EQ(signal.SubscriberCount(), 3u);
}

TEST(SignalTest, ArgumentsPassedByValueReachEveryHandlerIntact) {
  Signal<std::string> signal;
  Calls calls;
  // Each handler takes its own copy; a signal that forwarded (moved) the argument would leave the later
  // handlers an empty string.
  auto first = signal.Subscribe([&](std::string s) { calls.push_back(std::move(s)); });
  auto second = signal.Subscribe([&](std::string s) { calls.push_back(std::move(s)); });

  // Common standard libraries keep a string of this length on the heap, so a handler that received
  // an already moved-from value would record something visibly different from the 64 characters.
  signal.Publish(std::string(64, 'z'));

  EXPECT_EQ(calls, (Calls{std::string(64, 'z'), std::string(64, 'z')}));
}

// Covers the two ways a subscription ends, an explicit Dispose and leaving scope, beside one that
// stays alive as the control. Of three handlers just "kept" is left, so the count is 1.
TEST(SignalTest, DisposingOrDestroyingTheSubscriptionStopsDelivery) {
  Signal<> signal;
  Calls calls;
  auto disposed = signal.Subscribe([&] { calls.push_back("disposed"); });
  auto kept = signal.Subscribe([&] { calls.push_back("kept"); });
  {
    auto scoped = signal.Subscribe([&] { calls.push_back("scoped"); });
  }
  disposed.Dispose();
  // Dispose also empties the subscription object itself, which is how a caller can tell that it no
  // longer holds a handler.
  EXPECT_TRUE(disposed.IsEmpty());

  signal.Publish();

  EXPECT_EQ(calls, (Calls{"kept"}));
  EXPECT_EQ(signal.SubscriberCount(), 1u);
}

// A second Dispose and a Dispose on a default-constructed subscription must both do nothing. If
// either removed whatever handler came next, "b" would be missing from the calls.
TEST(SignalTest, DisposeIsIdempotentAndTouchesOnlyItsOwnHandler) {
  Signal<> signal;
  Calls calls;
  auto a = signal.Subscribe([&] { calls.push_back("a"); });
  auto b = signal.Subscribe([&] { calls.push_back("b"); });
  Subscription empty;

  a.Dispose();
  a.Dispose();
  empty.Dispose();
  signal.Publish();

  EXPECT_EQ(calls, (Calls{"b"}));
}

TEST(SignalTest, MovingASubscriptionKeepsTheHandlerAndAssigningOverOneDisposesIt) {
  Signal<> signal;
  Calls calls;
  Subscription held = signal.Subscribe([&] { calls.push_back("first"); });
  // The move transfers responsibility for the handler and leaves the source empty, so exactly one
  // object can remove it later.
  Subscription moved = std::move(held);
  held.Dispose();  // moved from: must not remove the handler
  signal.Publish();
  EXPECT_EQ(calls, (Calls{"first"}));

  // The right-hand side runs first, so both handlers are subscribed for a moment; the assignment
  // then disposes the one that was held. The count therefore ends at 1, not 2.
  moved = signal.Subscribe([&] { calls.push_back("second"); });
  calls.clear();
  signal.Publish();

  EXPECT_EQ(calls, (Calls{"second"}));
  EXPECT_EQ(signal.SubscriberCount(), 1u);
}

// The signal dies first here, so a subscription has to notice that its signal is gone instead of
// reaching into freed memory when it is disposed.
TEST(SignalTest, SubscriptionMayOutliveTheSignal) {
  Subscription subscription;
  {
    Signal<> signal;
    subscription = signal.Subscribe([] {});
  }
  subscription.Dispose();
  EXPECT_TRUE(subscription.IsEmpty());
}

TEST(SignalTest, ClearRemovesEveryHandlerAndLeavesOldSubscriptionsInert) {
  Signal<> signal;
  Calls calls;
  auto old = signal.Subscribe([&] { calls.push_back("old"); });
  // Clear works from the signal's side: the old subscription object still exists, but the handler
  // it refers to is gone.
  signal.Clear();
  EXPECT_EQ(signal.SubscriberCount(), 0u);

  // This handler takes the first place in an emptied signal. A subscription that identified its
  // handler by position alone would confuse it with the old one.
  auto fresh = signal.Subscribe([&] { calls.push_back("fresh"); });
  old.Dispose();  // must not take the new handler with it
  signal.Publish();

  EXPECT_EQ(calls, (Calls{"fresh"}));
}

TEST(SignalTest, MovedSignalKeepsItsHandlersAndSubscriptions) {
  Signal<> original;
  Calls calls;
  auto a = original.Subscribe([&] { calls.push_back("a"); });
  auto b = original.Subscribe([&] { calls.push_back("b"); });
  // The subscriptions were made on the original object, yet they must follow the handlers into the
  // new one: disposing a afterwards removes it from the moved signal, leaving "b".
  Signal<> moved = std::move(original);

  a.Dispose();
  moved.Publish();
  original.Publish();  // moved from: empty, harmless

  EXPECT_EQ(calls, (Calls{"b"}));
  EXPECT_EQ(original.SubscriberCount(), 0u);
}

// An empty handler is refused when subscribing, so the error appears at the faulty call and not at
// a later Publish. The count of 0 shows that nothing was stored before the throw.
TEST(SignalTest, RejectsAnEmptyHandler) {
  Signal<int> signal;
  EXPECT_THROW((void)signal.Subscribe(nullptr), ArgumentError);
  EXPECT_EQ(signal.SubscriberCount(), 0u);
}

TEST(SignalTest, UnsubscribedHandlerIsDestroyedAtOnceOutsideDelivery) {
  Signal<> signal;
  // The use count shows when a handler is destroyed: one reference is the local variable, the
  // other is the copy captured by the handler. It falls from 2 to 1 once the signal lets go of the
  // handler.
  auto token = std::make_shared<int>(0);
  auto subscription = signal.Subscribe([token] {});
  ASSERT_EQ(token.use_count(), 2);

  subscription.Dispose();

  EXPECT_EQ(token.use_count(), 1);
}

TEST(SignalTest, HandlerThatUnsubscribesItselfStaysAliveUntilItReturns) {
  Signal<> signal;
  auto token = std::make_shared<int>(0);
  // Declared before the handler and captured by reference, because the subscription is assigned
  // only after Subscribe returns, while the handler needs it when it runs.
  Subscription self;
  std::string seen;
  // The captured token and the long text live inside the handler object. Destroying that object
  // during its own call would leave the rest of the body reading dead captures, so removal has to
  // wait for the delivery to end.
  self = signal.Subscribe([&, token, text = std::string(100, 'q')] {
    self.Dispose();
    // Still running after unsubscribing: its captures must not have been destroyed yet.
    seen = text + std::to_string(*token);
  });

  signal.Publish();

  EXPECT_EQ(seen, std::string(100, 'q') + "0");
  EXPECT_EQ(token.use_count(), 1) << "the handler is destroyed once the delivery ends";
  EXPECT_EQ(signal.SubscriberCount(), 0u);
}

// The first Publish runs a, then b, which removes a and throws, so c is not reached and the calls
// are a, b. The second runs b, which now returns early, and then c. The use counts show that the
// exception did not leave the signal believing that a delivery was still in progress.
TEST(SignalTest, ThrowingHandlerPropagatesAndLeavesTheSignalConsistent) {
  Signal<> signal;
  Calls calls;
  auto tokenA = std::make_shared<int>(0);
  auto tokenC = std::make_shared<int>(0);
  // All three are declared up front so that b's handler can dispose a by reference.
  Subscription a, b, c;
  bool thrown = false;
  a = signal.Subscribe([&, tokenA] { calls.push_back("a"); });
  b = signal.Subscribe([&] {
    calls.push_back("b");
    // The flag makes b throw once, so the second Publish can show the signal working normally.
    if (thrown) return;
    thrown = true;
    a.Dispose();
    throw std::runtime_error("boom");
  });
  c = signal.Subscribe([&, tokenC] { calls.push_back("c"); });

  EXPECT_THROW(signal.Publish(), std::runtime_error);
  EXPECT_EQ(calls, (Calls{"a", "b"}));
  EXPECT_EQ(tokenA.use_count(), 1) << "the delivery ended, so the handler removed during it is gone";

  calls.clear();
  signal.Publish();
  EXPECT_EQ(calls, (Calls{"b", "c"}));

  // Outside any delivery again: removal destroys the handler at once.
  c.Dispose();
  // Had the throw left the signal in its delivering state, this handler would be kept for later
  // cleanup and the count would still be 2.
  EXPECT_EQ(tokenC.use_count(), 1);
  EXPECT_EQ(signal.SubscriberCount(), 1u);
}

// The handler frees the signal whose Publish is still on the call stack. The delivery must stop
// without touching the freed object, so c is not called, and the running handler must keep its
// captures until it returns.
TEST(SignalTest, HandlerMayDestroyTheSignalMidDelivery) {
  auto signal = std::make_unique<Signal<>>();
  Calls calls;
  auto token = std::make_shared<int>(0);
  auto a = signal->Subscribe([&] { calls.push_back("a"); });
  auto b = signal->Subscribe([&, token] {
    calls.push_back("b");
    // From here on the signal is gone; the next line still reads the captured token, which fails
    // if the handler was destroyed together with the signal.
    signal.reset();
    calls.push_back("b after reset " + std::to_string(*token));
  });
  auto c = signal->Subscribe([&] { calls.push_back("c"); });

  signal->Publish();

  EXPECT_EQ(calls, (Calls{"a", "b", "b after reset 0"}));
  EXPECT_EQ(token.use_count(), 1) << "the handlers go with the signal once the delivery ends";
  // Disposing subscriptions whose signal was destroyed during a delivery must be as harmless as
  // after an ordinary destruction.
  a.Dispose();
  c.Dispose();
}

// Holds a signal and its subscriptions by name, so that an action can remove or add a particular
// handler while a delivery runs. Members are destroyed in reverse order, so the subscriptions end
// while the signal still exists.
struct Reentrancy {
  Signal<> signal;
  std::map<std::string, Subscription> subscriptions;
  Calls calls;

  // The handler records its name before it runs the extra step, so anything a nested publish
  // records comes after it. Reusing a name assigns over the old subscription and thereby removes
  // the earlier handler.
  void Add(const std::string& name, std::function<void()> extra = nullptr) {
    subscriptions[name] = signal.Subscribe([this, name, extra] {
      calls.push_back(name);
      if (extra) extra();
    });
  }
};

// What the middle one of three handlers (a, b, c) does the first time it is called; the later
// publishes show what the signal looks like afterwards.
struct ReentrancyCase {
  std::string name;
  // A plain function pointer is enough because the actions capture nothing and get all they work
  // on through the parameter.
  void (*action)(Reentrancy&);
  Calls firstPublish;
  Calls secondPublish;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ReentrancyCase& c, std::ostream* out) { *out << c.name; }

class SignalReentrancyTest : public testing::TestWithParam<ReentrancyCase> {};

TEST_P(SignalReentrancyTest, DeliveryStaysConsistent) {
  const ReentrancyCase& param = GetParam();
  Reentrancy r;
  bool acted = false;
  r.Add("a");
  r.Add("b", [&] {
    // Without this guard a case that publishes again would call b within b without end, and the
    // second publish would repeat the action instead of showing its result.
    if (acted) return;
    acted = true;
    param.action(r);
  });
  r.Add("c");

  r.signal.Publish();
  EXPECT_EQ(r.calls, param.firstPublish) << "first publish";

  r.calls.clear();
  r.signal.Publish();
  EXPECT_EQ(r.calls, param.secondPublish) << "second publish";
  // Each handler still subscribed adds one entry to the second publish, so the expected list also
  // gives the expected subscriber count.
  EXPECT_EQ(r.signal.SubscriberCount(), param.secondPublish.size());
}

// The expected lists encode two rules: a handler removed during a delivery is skipped if its turn
// has not come, and a handler added during a delivery waits for the next one. For "PublishesAgain"
// the outer delivery records a, b; the nested one records a, b, c; then the outer one resumes with
// c, giving a, b, a, b, c, c.
INSTANTIATE_TEST_SUITE_P(
    Actions, SignalReentrancyTest,
    testing::Values(
        ReentrancyCase{
            "UnsubscribesItself", [](Reentrancy& r) { r.subscriptions["b"].Dispose(); }, {"a", "b", "c"}, {"a", "c"}},
        ReentrancyCase{
            "UnsubscribesALaterHandler", [](Reentrancy& r) { r.subscriptions["c"].Dispose(); }, {"a", "b"}, {"a", "b"}},
        ReentrancyCase{"UnsubscribesAnEarlierHandler",
                       [](Reentrancy& r) { r.subscriptions["a"].Dispose(); },
                       {"a", "b", "c"},
                       {"b", "c"}},
        ReentrancyCase{
            "SubscribesANewHandler", [](Reentrancy& r) { r.Add("d"); }, {"a", "b", "c"}, {"a", "b", "c", "d"}},
        ReentrancyCase{"PublishesAgain",
                       [](Reentrancy& r) { r.signal.Publish(); },
                       {"a", "b", "a", "b", "c", "c"},
                       {"a", "b", "c"}},
        ReentrancyCase{"SubscribesThenPublishesAgain",
                       [](Reentrancy& r) {
                         // The outer delivery has recorded a, b when d is added; the nested one
                         // gives a, b, c, d, and the outer one then finishes with c alone.
                         r.Add("d");
                         r.signal.Publish();
                       },
                       // The nested delivery is a new one, so it reaches d; the outer one does not.
                       {"a", "b", "a", "b", "c", "d", "c"},
                       {"a", "b", "c", "d"}},
        ReentrancyCase{"UnsubscribesItselfThenPublishesAgain",
                       [](Reentrancy& r) {
                         // With b already removed the nested delivery gives a, c, although b's own
                         // call is still running; the outer delivery then adds its c.
                         r.subscriptions["b"].Dispose();
                         r.signal.Publish();
                       },
                       {"a", "b", "a", "c", "c"},
                       {"a", "c"}},
        ReentrancyCase{"ClearsTheSignal", [](Reentrancy& r) { r.signal.Clear(); }, {"a", "b"}, {}},
        ReentrancyCase{"ClearsThenSubscribes",
                       [](Reentrancy& r) {
                         // Clearing ends the outer delivery after b. The handler added next must
                         // not be picked up by it, even though the signal has a subscriber again.
                         r.signal.Clear();
                         r.Add("d");
                       },
                       {"a", "b"},
                       {"d"}}),
    [](const testing::TestParamInfo<ReentrancyCase>& info) { return info.param.name; });

// ---- Owned signals: everyone subscribes, only the owner publishes ----

template <class S>
concept Publishable = requires(S& signal) {
  // A missing or inaccessible Publish makes the concept false instead of breaking the build, which
  // is what lets the assertions below check that a call is not allowed.
  signal.Publish(1);
};
template <class S>
concept Clearable = requires(S& signal) {
  signal.Clear();
};

// Stands for a class that owns a signal: the member is public so that others can subscribe, and
// naming the class as the first template argument gives its own methods the right to publish.
class Counter {
 public:
  OwnedSignal<Counter, int> changed;
  void Add(int amount) {
    // The total is updated before publishing, so handlers receive the new value: after Add(2) they
    // get 2, and a following Add(3) would give them 5.
    _value += amount;
    changed.Publish(_value);
  }

 private:
  int _value = 0;
};

static_assert(!Publishable<OwnedSignal<Counter, int>> && !Clearable<OwnedSignal<Counter, int>>,
              "only the owner publishes or clears an owned signal");
static_assert(!Publishable<SignalSink<int>>, "a sink only subscribes");
static_assert(Publishable<Signal<int>> && Clearable<Signal<int>>, "a plain signal's holder publishes");

TEST(OwnedSignalTest, TheOwnerPublishesToEverySubscriberUntilTheirSubscriptionsEnd) {
  Counter counter;
  std::vector<int> seen;
  {
    Subscription subscription = counter.changed.Subscribe([&](int value) { seen.push_back(value); });
    // The owned signal can be passed on as a reference to a sink. Both names reach the same list
    // of handlers, which is why the count below is 2.
    SignalSink<int>& sink = counter.changed;
    Subscription second = sink.Subscribe([&](int value) { seen.push_back(-value); });
    counter.Add(2);
    EXPECT_EQ(counter.changed.SubscriberCount(), 2u);
  }
  // Both subscriptions ended with the block, so this change reaches nobody; otherwise 5 and -5
  // would follow 2 and -2.
  counter.Add(3);
  EXPECT_EQ(seen, (std::vector<int>{2, -2}));
  EXPECT_EQ(counter.changed.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace engine
