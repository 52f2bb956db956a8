#pragma once
// Checks a headless run's trace against expectations written into its script as comment lines:
//
//   #expect-trace {JSON}           the next trace line (after the previous such match) that holds every
//                                  key and value of JSON
//   #expect-trace-count N {JSON}   exactly N lines match JSON between the previous #expect-trace match
//                                  and the next one (or the end of the trace)
//   #expect-trace-interval S TOL {JSON}
//                                  over the same span, at least two lines match JSON and each comes S
//                                  seconds (give or take TOL) after the one before
//
// Matching: objects match when every expected key matches (more keys in the line are fine), arrays and
// strings must be equal, numbers equal within 1e-6, and an expected [LOW, HIGH] pair against a number
// is a range (bounds included).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

struct TraceExpectation {
  int line = 0;                   // in the script
  int count = -1;                 // -1: an ordered match; else the count wanted
  double intervalSeconds = -1.0;  // >= 0: the spacing wanted of the matching lines (count is then unused)
  double toleranceSeconds = 0.0;
  nlohmann::json pattern;
};

struct TraceExpectationParse {
  std::vector<TraceExpectation> expectations;
  std::string error;  // "line N: reason"
};

TraceExpectationParse ParseTraceExpectations(const std::string& script);

bool TraceLineMatches(const nlohmann::json& line, const nlohmann::json& pattern);

// Every failed expectation, one message each ("line N: ..."); empty when the trace meets them all. An
// ordered match that fails stops the check: the later ones would only repeat it.
std::vector<std::string> CheckTrace(const std::vector<nlohmann::json>& trace,
                                    const std::vector<TraceExpectation>& expectations);

}  // namespace testsupport
