// The typed facilities share one behaviour; each is checked through the same cases.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/messaging/EventRouter.h"
#include "engine/messaging/IMessageHub.h"
#include "engine/messaging/MessageHub.h"

namespace engine {
namespace {

struct Ping {
  int value;
};
struct Pong {
  std::string text;
};
// This pair shows that inheritance plays no part in routing: a handler for the base must not hear
// the derived message.
struct BaseMessage {
  int value = 0;
};
struct DerivedMessage : BaseMessage {};
// Each N is a separate type, which gives the tests as many distinct message types as they want
// from one definition.
template <int N>
struct Tagged {
  int value;
};

// Everything goes through the interface, as services holding the registered IMessageHub do.
struct ThroughMessageHub {
  MessageHub hub;
  // Returning the interface makes the wrapper's calls resolve through IMessageHub and not through
  // members of MessageHub itself.
  IMessageHub& Target() { return hub; }
  template <class T>
  Subscription Subscribe(std::function<void(const T&)> handler) {
    return Target().Subscribe<T>(std::move(handler));
  }
  template <class T>
  void Publish(const T& message) {
    Target().Publish<T>(message);
  }
};

// Owns its router, so each test starts without subscribers from another.
struct ThroughPrivateRouter {
  EventRouter router;
  template <class T>
  Subscription Subscribe(std::function<void(const T&)> handler) {
    return router.Subscribe<T>(std::move(handler));
  }
  template <class T>
  void Publish(const T& message) {
    router.Publish<T>(message);
  }
};

// Covers the shared default router and PublishAsync together. The shared cases check their results
// straight after Publish, so they pass here only if PublishAsync delivers before it returns.
struct ThroughDefaultRouterAsync {
  template <class T>
  Subscription Subscribe(std::function<void(const T&)> handler) {
    return EventRouter::Default().Subscribe<T>(std::move(handler));
  }
  template <class T>
  void Publish(const T& message) {
    EventRouter::Default().PublishAsync<T>(message);
  }
};

// Holds no state, because the channel's functions are static and find their subscribers through
// the current engine.
struct ThroughBroadcastChannel {
  template <class T>
  Subscription Subscribe(std::function<void(const T&)> handler) {
    return BroadcastChannel::Subscribe<T>(std::move(handler));
  }
  template <class T>
  void Publish(const T& message) {
    BroadcastChannel::Publish<T>(message);
  }
};

// Runs every typed test below once for each facility. A facility needs only the templates
// Subscribe and Publish with the same shape as the wrappers above.
template <class Facility>
class MessageRoutingTest : public testing::Test {
 protected:
  // The default router and the broadcast channel are the current engine's.
  Engine world;
  // Declared after the engine, so it is created later and destroyed earlier; a facility that
  // relies on the current engine always has one.
  Facility facility;
};

using Facilities =
    testing::Types<ThroughMessageHub, ThroughPrivateRouter, ThroughDefaultRouterAsync, ThroughBroadcastChannel>;
TYPED_TEST_SUITE(MessageRoutingTest, Facilities);

TYPED_TEST(MessageRoutingTest, DeliversEachMessageOnlyToHandlersOfItsStaticType) {
  std::vector<std::string> calls;
  // The word "template" is required because the facility's type depends on the test's parameter;
  // without it the compiler would read "<" as less-than.
  auto ping = this->facility.template Subscribe<Ping>(
      [&](const Ping& p) { calls.push_back("ping" + std::to_string(p.value)); });
  auto pong = this->facility.template Subscribe<Pong>([&](const Pong& p) { calls.push_back("pong " + p.text); });
  auto base = this->facility.template Subscribe<BaseMessage>([&](const BaseMessage&) { calls.push_back("base"); });

  this->facility.Publish(Ping{3});
  this->facility.Publish(Pong{"hi"});
  // The type is deduced from the argument as DerivedMessage, so the BaseMessage handler stays
  // silent and "base" is missing from the expected calls.
  this->facility.Publish(DerivedMessage{});
  this->facility.Publish(Tagged<0>{1});  // nobody listens

  EXPECT_EQ(calls, (std::vector<std::string>{"ping3", "pong hi"}));
}

TYPED_TEST(MessageRoutingTest, QualifiersOnTheMessageTypeAreIgnored) {
  std::vector<int> received;
  auto subscription =
      this->facility.template Subscribe<const Ping>([&](const Ping& p) { received.push_back(p.value); });

  this->facility.Publish(Ping{1});
  // Here T is const Ping, while the line above uses plain Ping. Both must arrive at the one
  // handler, so const has to be stripped before the type is looked up.
  this->facility.template Publish<const Ping>(Ping{2});

  EXPECT_EQ(received, (std::vector<int>{1, 2}));
}

TYPED_TEST(MessageRoutingTest, DisposedSubscriptionStopsDeliveryToThatHandlerOnly) {
  std::vector<int> calls;
  auto first = this->facility.template Subscribe<Ping>([&](const Ping&) { calls.push_back(1); });
  auto second = this->facility.template Subscribe<Ping>([&](const Ping&) { calls.push_back(2); });

  // Both handlers listen to the same type, so removing the first must not disturb the second one's
  // entry.
  first.Dispose();
  this->facility.Publish(Ping{0});

  EXPECT_EQ(calls, (std::vector<int>{2}));
}

TYPED_TEST(MessageRoutingTest, HandlerMaySubscribeToManyNewTypesAndPublishThemMidDelivery) {
  std::vector<int> calls;
  // Lives outside the handler, so the 40 new subscriptions are still held after the delivery that
  // created them has finished.
  std::vector<Subscription> added;
  // The handler first subscribes to Tagged<0> up to Tagged<39> and then publishes each with its
  // own number, all before the outer Ping delivery returns. A facility that held a reference into
  // its type map during delivery could be left with a dangling one when the map grows.
  auto trigger = this->facility.template Subscribe<Ping>([&](const Ping&) {
    // Enough new types to make the type map grow while this delivery is running.
    [&]<int... N>(std::integer_sequence<int, N...>) {
      (added.push_back(
           this->facility.template Subscribe<Tagged<N>>([&](const Tagged<N>& t) { calls.push_back(t.value); })),
       ...);
      (this->facility.Publish(Tagged<N>{N}), ...);
    }
    (std::make_integer_sequence<int, 40>{});
  });

  this->facility.Publish(Ping{0});

  ASSERT_EQ(calls.size(), 40u);
  // Each value equals its position, which proves that the nested messages were delivered one after
  // another, in the order they were published.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(calls[static_cast<std::size_t>(i)], i);
}

TYPED_TEST(MessageRoutingTest, RejectsAnEmptyHandler) {
  // A null pointer turns into an empty std::function, which must be refused when subscribing and
  // not when a message is delivered.
  EXPECT_THROW((void)this->facility.template Subscribe<Ping>(nullptr), ArgumentError);
  // If the empty handler had been stored, calling it would throw std::bad_function_call and fail
  // the test.
  this->facility.Publish(Ping{0});
}

TEST(MessageHubTest, SubscriptionMayOutliveTheHub) {
  Subscription subscription;
  {
    MessageHub hub;
    subscription = static_cast<IMessageHub&>(hub).Subscribe<Ping>([](const Ping&) {});
  }
  // The hub is gone by now, so Dispose must find that out without touching the hub's memory.
  subscription.Dispose();
  EXPECT_TRUE(subscription.IsEmpty());
}

TEST(MessageHubTest, HandlerMayDestroyTheHubMidDelivery) {
  // Held by the interface pointer, as a service would hold it, so the hub is also deleted through
  // IMessageHub.
  std::unique_ptr<IMessageHub> hub = std::make_unique<MessageHub>();
  std::vector<std::string> calls;
  auto first = hub->Subscribe<Ping>([&](const Ping&) {
    calls.push_back("first");
    // Destroys the hub while its own Publish is still on the stack. Publish must read none of the
    // hub's members after this handler returns, and the second handler must not be called.
    hub.reset();
  });
  auto second = hub->Subscribe<Ping>([&](const Ping&) { calls.push_back("second"); });

  hub->Publish(Ping{0});

  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(EventRouterTest, DefaultIsOneRouterAndPrivateRoutersAreSeparateFromItAndEachOther) {
  Engine world;
  EXPECT_EQ(&EventRouter::Default(), &EventRouter::Default());
  EventRouter dropdownA;
  EventRouter dropdownB;
  std::vector<std::string> calls;
  auto onDefault = EventRouter::Default().Subscribe<Ping>([&](const Ping&) { calls.push_back("default"); });
  auto onA = dropdownA.Subscribe<Ping>([&](const Ping&) { calls.push_back("a"); });
  auto onB = dropdownB.Subscribe<Ping>([&](const Ping&) { calls.push_back("b"); });

  // Only "a" may hear this: the routers share neither subscribers with each other nor with the
  // default one.
  dropdownA.Publish(Ping{0});
  EventRouter::Default().Publish(Ping{0});

  EXPECT_EQ(calls, (std::vector<std::string>{"a", "default"}));
}

TEST(EventRouterTest, PublishAsyncHasDeliveredWhenItReturns) {
  EventRouter router;
  int received = 0;
  auto subscription = router.Subscribe<Ping>([&](const Ping& p) { received = p.value; });

  router.PublishAsync(Ping{4});

  // Checked with no engine frame in between; the message must have arrived during the call itself.
  EXPECT_EQ(received, 4);
}

TEST(BroadcastChannelTest, EachEngineHasChannelsOfItsOwnAndAGoneEnginesSubscriptionsAreInert) {
  std::vector<std::string> calls;
  Engine first;
  auto old = BroadcastChannel::Subscribe<Ping>([&](const Ping&) { calls.push_back("old"); });
  Subscription late;
  {
    Engine second;
    // The second engine is current now and has no subscribers yet, so this message reaches nobody.
    // If the channels were shared, "old" would be the first entry in the list.
    BroadcastChannel::Publish(Ping{0});
    auto fresh = BroadcastChannel::Subscribe<Ping>([&](const Ping&) { calls.push_back("fresh"); });
    // Assigned to the outer variable so that the subscription outlives the second engine, to which
    // it belongs.
    late = BroadcastChannel::Subscribe<Ping>([&](const Ping&) { calls.push_back("late"); });
    BroadcastChannel::Publish(Ping{0});
  }
  // The first engine is current again, with its own subscriber.
  BroadcastChannel::Publish(Ping{0});
  // The engine behind this subscription no longer exists, so disposing of it must have no effect,
  // also on the first engine's subscriber.
  late.Dispose();

  EXPECT_EQ(calls, (std::vector<std::string>{"fresh", "late", "old"}));
}

TEST(BroadcastChannelTest, AnEngineDestroyedDuringDeliveryEndsItWithoutTouchingFreedState) {
  std::vector<std::string> calls;
  auto world = std::make_unique<Engine>();
  auto first = BroadcastChannel::Subscribe<Ping>([&](const Ping&) {
    calls.push_back("first");
    // The channel belongs to the current engine, so this frees the channel in the middle of its
    // own delivery. The loop must notice that and end before it reaches the second handler.
    world.reset();
  });
  auto second = BroadcastChannel::Subscribe<Ping>([&](const Ping&) { calls.push_back("second"); });

  BroadcastChannel::Publish(Ping{0});

  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace engine
