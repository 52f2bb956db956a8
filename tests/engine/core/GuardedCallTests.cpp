/*
 * Checks that GuardedCall returns true when the code it runs returns, and false, with a log line
 * that starts with the context, when that code throws.
 */
#include "engine/core/GuardedCall.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace {

using engine::FailureLog;
using engine::GuardedCall;

class GuardedCallTest : public testsupport::EngineTest {};

TEST_F(GuardedCallTest, AFailureIsLoggedWithItsContextAndTheCallerGoesOn) {
  EXPECT_FALSE(GuardedCall("Loading the level", [] { throw std::runtime_error("no such file"); }));
  // An int is not a std::exception and has no what() to quote, so the line gets a fixed wording.
  EXPECT_FALSE(GuardedCall("A handler", [] { throw 42; }));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Loading the level failed: no such file",
                                                   "A handler failed with a non-standard error"}));
}

TEST_F(GuardedCallTest, CodeThatReturnsLogsNothingAndNeverBuildsItsContext) {
  int ran = 0;
  int contextsBuilt = 0;
  // The context can be a callable, which is called only on a failure, so building a long text
  // costs nothing when all goes well.
  EXPECT_TRUE(GuardedCall(
      [&] {
        ++contextsBuilt;
        return std::string("never");
      },
      [&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(contextsBuilt, 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GuardedCallTest, TheAppsLogFollowsItsErrorSwitchAndTheEnginesDoesNot) {
  // With the third switch off, the App failure leaves no line while the Engine one still does.
  engine::Log::SetSwitches({true, true, false});
  GuardedCall(
      "App step", [] { throw std::runtime_error("x"); }, FailureLog::App);
  GuardedCall(
      "Engine step", [] { throw std::runtime_error("y"); }, FailureLog::Engine);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Engine step failed: y"}));
}

}  // namespace
