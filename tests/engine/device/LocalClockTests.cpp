/*
 * Checks that LocalClock converts between date fields, ticks and one fixed text form, refuses
 * other texts, and once started moves on with its engine's time. The engine tests start it at a
 * known moment, run for some seconds and read it back as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/LocalClock.h"
#include "support/EngineFixture.h"

namespace {

using engine::LocalClock;

TEST(LocalClockTest, FormatsAndParsesLocalDatesAndTimes) {
  std::int64_t ticks = LocalClock::FromFields(2026, 3, 2, 10, 0, 0);
  EXPECT_EQ(LocalClock::Format(ticks), "2026-03-02T10:00:00");
  EXPECT_EQ(LocalClock::Parse("2026-03-02T10:00:00"), ticks);
  // Ticks count from the start of the year 1, not from 1970.
  EXPECT_EQ(LocalClock::FromFields(1, 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(LocalClock::Format(LocalClock::FromFields(2028, 2, 29, 23, 59, 59)), "2028-02-29T23:59:59");
  EXPECT_EQ(LocalClock::Format(LocalClock::FromFields(1970, 1, 1, 0, 0, 0)), "1970-01-01T00:00:00");
}

class LocalClockRefusesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LocalClockRefusesTest, AnythingButARealDateAndTime) { EXPECT_FALSE(LocalClock::Parse(GetParam())); }

// Several texts have the right shape but an impossible value: 2026 is not a leap year, so it has
// no 29 February, and the hour stops at 23. "-026" fills the four places of a year but has a sign
// in place of a digit.
INSTANTIATE_TEST_SUITE_P(Texts, LocalClockRefusesTest,
                         ::testing::Values("", "2026-03-02", "2026-03-02 10:00:00", "2026-03-02T10:00:00Z",
                                           "2026-02-29T10:00:00", "2026-13-01T10:00:00", "2026-00-10T10:00:00",
                                           "2026-03-02T24:00:00", "2026-03-02T10:60:00", "0000-01-01T00:00:00",
                                           "-026-03-02T10:00:00", "2026-03-02T1a:00:00", "+2026-3-2T10:00:00"));

class LocalClockEngineTest : public testsupport::EngineTest {};

TEST_F(LocalClockEngineTest, AStartedClockAdvancesWithTheEnginesRealTime) {
  RunFor(1.0);
  // The second that ran before must not count: 23:59:30 plus 60 s is 00:00:30 of the next day.
  LocalClock::StartAt(LocalClock::FromFields(2026, 3, 2, 23, 59, 30));
  RunFor(60.0);
  EXPECT_EQ(LocalClock::Format(LocalClock::NowTicks()), "2026-03-03T00:00:30");
}

// A set clock is its engine's: another engine alive meanwhile sets its own, and neither sees the other's.
TEST_F(LocalClockEngineTest, ASetClockBelongsToItsEngine) {
  LocalClock::StartAt(LocalClock::FromFields(2026, 3, 2, 10, 0, 0));
  {
    // While this engine lives, the static LocalClock calls act on it. When the block ends, they
    // act on the fixture's engine again.
    engine::Engine other;
    EXPECT_NE(LocalClock::Format(LocalClock::NowTicks()), "2026-03-02T10:00:00") << "a new engine reads the system";
    LocalClock::StartAt(LocalClock::FromFields(1999, 12, 31, 23, 0, 0));
    other.RunFor(2.0);
    EXPECT_EQ(LocalClock::Format(LocalClock::NowTicks()), "1999-12-31T23:00:02");
  }
  // The other engine's 2 s leave no trace here, so the clock shows 10:00:01.
  RunFor(1.0);
  EXPECT_EQ(LocalClock::Format(LocalClock::NowTicks()), "2026-03-02T10:00:01");
}

}  // namespace
