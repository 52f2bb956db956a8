/*
 * The tests feed small scripts to the expectation parser and run the result against one fixed
 * trace, comparing the failures with what each script should give. Check joins the two steps for
 * well-formed scripts, while malformed ones go to the parser alone. The cases cover matching a
 * single line, ordered expectations with counts between them, and even spacing.
 */
#include "support/TraceExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testsupport::CheckTrace;
using testsupport::ParseTraceExpectations;
using testsupport::TraceLineMatches;

// The two Gun_1 sounds lie 0.1 apart between the marks "fire" and "stop", and no sound follows
// "stop". The counts and intervals expected below depend on this layout.
std::vector<json> Trace() {
  return {
      json{{"time", 0.0}, {"type", "mark"}, {"text", "fire"}},
      json{{"time", 0.1}, {"type", "sound"}, {"clip", "Gun_1"}, {"loop", false}, {"group", "effects"}},
      json{{"time", 0.1}, {"type", "call"}, {"name", "Vibrate"}, {"args", {{"durationMs", 50}}}},
      json{{"time", 0.2}, {"type", "sound"}, {"clip", "Gun_1"}, {"loop", false}, {"group", "effects"}},
      json{{"time", 0.5}, {"type", "mark"}, {"text", "stop"}},
      json{{"time", 9.5166}, {"type", "popup"}, {"op", "show"}, {"name", "BombExplosionPopup"}},
  };
}

std::vector<std::string> Check(const std::string& script) {
  auto parsed = ParseTraceExpectations(script);
  EXPECT_EQ(parsed.error, "");
  return CheckTrace(Trace(), parsed.expectations);
}

TEST(TraceExpectationsTest, SubsetsRangesAndNestedObjectsMatch) {
  auto line = Trace()[2];
  // Keys the expectation leaves out are ignored, but one it names must be present and equal, at
  // nested levels too.
  EXPECT_TRUE(TraceLineMatches(line, json{{"name", "Vibrate"}}));
  EXPECT_TRUE(TraceLineMatches(line, json{{"args", {{"durationMs", 50}}}}));
  EXPECT_FALSE(TraceLineMatches(line, json{{"args", {{"durationMs", 51}}}}));
  EXPECT_FALSE(TraceLineMatches(line, json{{"name", "Vibrate"}, {"missing", 1}}));
  // A pair of numbers is a range: 9.5166 lies within 9.45 to 9.55 but above the 9.5 that ends the
  // next one.
  EXPECT_TRUE(TraceLineMatches(Trace()[5], json::parse(R"({"type": "popup", "time": [9.45, 9.55]})")));
  EXPECT_FALSE(TraceLineMatches(Trace()[5], json::parse(R"({"time": [9.0, 9.5]})")));
}

TEST(TraceExpectationsTest, OrderedExpectationsAndCountsBetweenThem) {
  // Counts cover the stretch between the ordered matches around them. Two sounds are found between
  // "fire" and "stop", and the last count looks from "stop" to the end, where there are none.
  EXPECT_TRUE(Check("wait 1\n"
                    "#expect-trace {\"type\": \"mark\", \"text\": \"fire\"}\n"
                    "#expect-trace-count 2 {\"type\": \"sound\", \"clip\": \"Gun_1\"}\n"
                    "#expect-trace-count 1 {\"name\": \"Vibrate\"}\n"
                    "#expect-trace {\"type\": \"mark\", \"text\": \"stop\"}\n"
                    "#expect-trace-count 0 {\"type\": \"sound\"}\n")
                  .empty());

  // Once "stop" is matched the search continues after it, so the earlier "fire" no longer counts.
  // The third expectation is not reported.
  auto failures = Check(
      "#expect-trace {\"text\": \"stop\"}\n"
      "#expect-trace {\"text\": \"fire\"}\n"
      "#expect-trace {\"text\": \"never\"}\n");
  ASSERT_EQ(failures.size(), 1u) << "order matters, and the check stops at the first missing line";
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(failures[0].rfind("line 2: no trace line matches {\"text\":\"fire\"} after ", 0), 0u) << failures[0];

  failures = Check(
      "#expect-trace {\"text\": \"fire\"}\n#expect-trace-count 1 {\"type\": \"sound\"}\n"
      "#expect-trace {\"text\": \"stop\"}\n");
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "line 2: 2 trace lines match {\"type\":\"sound\"}, not 1");
}

TEST(TraceExpectationsTest, MalformedExpectationsNameTheirLine) {
  EXPECT_EQ(ParseTraceExpectations("wait 1\n#expect-trace {oops\n").error, "line 2: not a JSON object: {oops");
  EXPECT_EQ(ParseTraceExpectations("#expect-trace-count many {}\n").error,
            "line 1: #expect-trace-count needs a count of 0 or more");
  EXPECT_TRUE(ParseTraceExpectations("# a comment about the trace\n").expectations.empty());
}

}  // namespace

namespace {

TEST(TraceExpectationsIntervalTest, MatchingLinesBetweenTwoOrderedMatchesMustComeEvenlySpaced) {
  const std::string sound = R"({"type": "sound", "clip": "Gun_1"})";
  // The sounds at 0.1 and 0.2 are 0.1 apart, within the tolerance of 0.01. Asking for 0.3 below
  // accepts only about 0.29 to 0.31 and fails.
  EXPECT_TRUE(Check("#expect-trace {\"text\": \"fire\"}\n#expect-trace-interval 0.1 0.01 " + sound +
                    "\n#expect-trace {\"text\": \"stop\"}\n")
                  .empty());
  EXPECT_EQ(Check("#expect-trace {\"text\": \"fire\"}\n#expect-trace-interval 0.3 0.01 " + sound + "\n").size(), 1u);
  // One matching line has no spacing to check.
  EXPECT_EQ(Check("#expect-trace-interval 0.1 0.01 {\"name\": \"Vibrate\"}\n").size(), 1u);
  EXPECT_NE(ParseTraceExpectations("#expect-trace-interval fast {\"type\": \"sound\"}\n").error, "");
}

}  // namespace
