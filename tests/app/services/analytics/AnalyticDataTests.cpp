/*
 * Pins down the stored JSON form of the analytics record: which names it uses, what it accepts and
 * what it refuses. Values go from the struct to JSON and back, and the struct's equality decides
 * whether anything was lost. Missing members are tolerated and take fresh values, while members of
 * a wrong type, range or sign make the whole conversion throw.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/services/analytics/AnalyticData.h"

namespace {

using nlohmann::json;
using quelmar::AnalyticData;

// A member left at its fresh value would compare equal even if the stored form dropped it, so a
// new member needs a distinct value here too.
AnalyticData EveryMemberSet() {
  AnalyticData data;
  data.countPlayGame = 7;
  // Negative on purpose: this member may go below zero, unlike the open, session, play and ad
  // counts, which are refused when negative.
  data.countMessage = -2;
  data.countCallxxx = {{1, 10}, {-4, 3}};
  // The smallest int is written as a subtraction because 2147483648 does not fit a 32-bit int as a
  // literal.
  data.countMessagexxx = {{2147483647, -2147483647 - 1}};
  data.openCount = 12;
  data.analyticsSessionCount = 9;
  data.completedLevel = 4;
  data.isPassFirstGameplay = true;
  data.firstLanguageSetupCompleted = true;
  // Far beyond 32 bits, so a narrower integer anywhere on the way would change it.
  data.firstInstallUtcTicks = 638'400'000'000'000'000;
  data.totalInterAdsShown = 31;
  data.totalNativeAdsShown = 44;
  return data;
}

TEST(AnalyticDataTest, EveryMemberSurvivesARoundTripThroughItsStoredForm) {
  AnalyticData original = EveryMemberSet();
  json stored = original;
  // Going through text, not just the JSON value, also tests that integer map keys survive as
  // strings.
  EXPECT_EQ(json::parse(stored.dump()).get<AnalyticData>(), original);
}

// These names are the file format. A renamed member would be missing from records already on disk
// and would silently restart at its fresh value.
TEST(AnalyticDataTest, StoresExactlyTheRecordsMemberNames) {
  json stored = AnalyticData{};
  std::set<std::string> names;
  for (const auto& [name, value] : stored.items()) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"countPlayGame", "countMessage", "countCallxxx", "countMessagexxx",
                                          "openCount", "analyticsSessionCount", "completedLevel", "isPassFirstGameplay",
                                          "firstLanguageSetupCompleted", "firstInstallUtcTicks", "totalInterAdsShown",
                                          "totalNativeAdsShown"}));
  // By default the library writes a map with integer keys as an array of pairs, so the object form
  // needs its own conversion.
  EXPECT_TRUE(stored["countCallxxx"].is_object()) << "integer-keyed maps are objects with decimal keys";
}

TEST(AnalyticDataTest, AnOlderRecordWithoutTheNewerMembersTakesTheirFreshValues) {
  auto data = json::parse(R"({"openCount": 5, "countPlayGame": 2})").get<AnalyticData>();
  AnalyticData expected;
  expected.openCount = 5;
  expected.countPlayGame = 2;
  EXPECT_EQ(data, expected);
}

// Records that must not be read as data: each is refused, so the library sets the file aside.
class AnalyticDataShapeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AnalyticDataShapeTest, RefusesARecordOfTheWrongShape) {
  // Parsed outside the expectation, so each case must be valid JSON and only the conversion to the
  // record may throw.
  json stored = json::parse(GetParam());
  EXPECT_ANY_THROW((void)stored.get<AnalyticData>());
}

// The numeric cases sit just past the limits: 2147483648 and -2147483649 miss the 32-bit range by
// one, and 18446744073709551615 is too large for a signed 64-bit value. A map key has to be a
// number as a whole, so "1x" fails although it starts with a digit. -2147483648 fits an int but is
// refused for its sign.
INSTANTIATE_TEST_SUITE_P(DamagedRecords, AnalyticDataShapeTest,
                         ::testing::Values(R"([])", R"(null)", R"(42)", R"("text")", R"({"openCount": "3"})",
                                           R"({"openCount": 2.5})", R"({"openCount": 2147483648})",
                                           R"({"openCount": -2147483649})",
                                           R"({"firstInstallUtcTicks": 18446744073709551615})",
                                           R"({"isPassFirstGameplay": 1})", R"({"countCallxxx": [[1, 2]]})",
                                           R"({"countCallxxx": {"one": 2}})", R"({"countCallxxx": {"1x": 2}})",
                                           R"({"countCallxxx": {"": 2}})", R"({"countMessagexxx": {"1": true}})",
                                           R"({"countMessagexxx": {"99999999999": 1}})", R"({"openCount": -4})",
                                           R"({"analyticsSessionCount": -1})", R"({"countPlayGame": -1})",
                                           R"({"totalInterAdsShown": -2147483648})", R"({"totalNativeAdsShown": -7})"));

}  // namespace
