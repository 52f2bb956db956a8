/*
 * Checks how a back press travels through the engine: who hears it, in which order, and for how
 * long. Disabling is a counted level reached through static calls, so it outlives any one receiver
 * and each Disable needs its own Enable. The handlers only record or count, and the tests read
 * those records straight after Fire, which therefore has to deliver before it returns.
 */
#include "engine/ui/BackButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/BackButtonReceiver.h"
#include "support/EngineFixture.h"

namespace {

using engine::BackButton;
using engine::BackButtonReceiver;
using engine::BackButtonSignal;
using engine::BackButtonStream;

class BackButtonTest : public testsupport::EngineTest {};

TEST_F(BackButtonTest, BothStreamsDeliverWhileEnabledTheAlwaysStreamFirst) {
  std::vector<const char*> order;
  BackButtonReceiver normal([&](const BackButtonSignal&) { order.push_back("normal"); });
  BackButtonReceiver always([&](const BackButtonSignal&) { order.push_back("always"); });
  // The normal receiver connects first, so connection order alone would give the opposite of the
  // expected result.
  normal.Connect(BackButtonStream::Normal);
  always.Connect(BackButtonStream::IgnoreDisabled);
  BackButton::Fire();
  EXPECT_EQ(order, (std::vector<const char*>{"always", "normal"}));
}

TEST_F(BackButtonTest, DisablingNestsAndOnlyTheAlwaysStreamHearsMeanwhile) {
  std::vector<BackButtonSignal> normal;
  std::vector<BackButtonSignal> always;
  auto normalSubscription = BackButton::Subscribe([&](const BackButtonSignal& s) { normal.push_back(s); });
  auto alwaysSubscription =
      BackButton::Subscribe([&](const BackButtonSignal& s) { always.push_back(s); }, BackButtonStream::IgnoreDisabled);

  BackButton::Disable();
  BackButton::Disable();
  BackButton::Enable();
  BackButton::Fire();
  EXPECT_TRUE(normal.empty()) << "one Disable is still unmatched";
  ASSERT_EQ(always.size(), 1u);
  EXPECT_TRUE(always.back().whileDisabled);

  BackButton::Enable();
  BackButton::Enable();  // unmatched: ignored, the level stays at 0
  EXPECT_EQ(BackButton::DisableLevel(), 0);
  // No frames ran earlier in this test, so the signal fired next should carry frame 3.
  RunFrames(3);
  BackButton::Fire();
  ASSERT_EQ(normal.size(), 1u);
  EXPECT_FALSE(normal.back().whileDisabled);
  EXPECT_EQ(normal.back().frame, 3);
}

TEST_F(BackButtonTest, AReceiverStopsHearingWhenDisconnectedOrGone) {
  int heard = 0;
  {
    BackButtonReceiver receiver([&](const BackButtonSignal&) { ++heard; });
    receiver.Connect(BackButtonStream::Normal);
    receiver.Connect(BackButtonStream::Normal);  // reconnecting does not double the handler
    BackButton::Fire();
    receiver.Disconnect();
    EXPECT_FALSE(receiver.IsConnected());
    BackButton::Fire();
    // Connected again so that the end of the scope, not Disconnect, has to stop delivery. Of the
    // three Fire calls only the first is heard.
    receiver.Connect(BackButtonStream::IgnoreDisabled);
  }
  BackButton::Fire();
  EXPECT_EQ(heard, 1);
}

}  // namespace
