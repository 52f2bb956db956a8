/*
 * Reads expectations out of a script's comment lines and holds a recorded trace against them.
 * Parsing yields them in script order, and CheckTrace walks that list with one position in the
 * trace: an ordered expectation moves the position forward, while counts and intervals wait until
 * the next ordered match, or the end, closes their span. TraceLineMatches decides every comparison
 * and calls itself for nested values.
 */
#include "support/TraceExpectations.h"

#include <cmath>
#include <sstream>

namespace testsupport {
namespace {

// The space at the end keeps the prefixes apart: a "#expect-trace-count " line does not start with
// "#expect-trace ", so the order of the tests below does not matter.
constexpr const char* ORDERED = "#expect-trace ";
constexpr const char* COUNTED = "#expect-trace-count ";
constexpr const char* SPACED = "#expect-trace-interval ";

// Searching backwards from position 0 can only match at the start, so the rest of the line is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// Stops at the first malformed line. The expectations read before it stay in the result, so a
// caller has to look at the error first.
TraceExpectationParse ParseTraceExpectations(const std::string& script) {
  TraceExpectationParse result;
  std::istringstream stream(script);
  std::string text;
  int number = 0;
  while (std::getline(stream, text)) {
    ++number;
    // getline leaves the carriage return of a CRLF script on the line.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    TraceExpectation expectation;
    expectation.line = number;
    std::string json;
    if (StartsWith(text, COUNTED)) {
      std::istringstream rest(text.substr(std::string(COUNTED).size()));
      // Negative counts are refused because -1 marks an ordered match.
      if (!(rest >> expectation.count) || expectation.count < 0) {
        result.error = "line " + std::to_string(number) + ": #expect-trace-count needs a count of 0 or more";
        return result;
      }
      std::getline(rest, json);
    } else if (StartsWith(text, SPACED)) {
      std::istringstream rest(text.substr(std::string(SPACED).size()));
      if (!(rest >> expectation.intervalSeconds >> expectation.toleranceSeconds) || expectation.intervalSeconds < 0 ||
          expectation.toleranceSeconds < 0) {
        result.error = "line " + std::to_string(number) + ": #expect-trace-interval needs seconds and a tolerance";
        return result;
      }
      // Not a wanted count: any value of 0 or more makes CheckTrace hold the expectation back
      // until its span is known, and the interval then selects the spacing check.
      expectation.count = 0;
      std::getline(rest, json);
    } else if (StartsWith(text, ORDERED)) {
      json = text.substr(std::string(ORDERED).size());
    } else {
      continue;
    }
    // With exceptions off, bad JSON comes back as a discarded value; a line with no JSON at all
    // ends up there too.
    expectation.pattern = nlohmann::json::parse(json, nullptr, false);
    if (expectation.pattern.is_discarded() || !expectation.pattern.is_object()) {
      result.error = "line " + std::to_string(number) + ": not a JSON object: " + json;
      return result;
    }
    result.expectations.push_back(std::move(expectation));
  }
  return result;
}

bool TraceLineMatches(const nlohmann::json& line, const nlohmann::json& pattern) {
  if (pattern.is_object()) {
    if (!line.is_object()) return false;
    for (const auto& [key, value] : pattern.items()) {
      auto found = line.find(key);
      if (found == line.end() || !TraceLineMatches(*found, value)) return false;
    }
    return true;
  }
  // Must come before the array case. The pattern [1, 2] accepts the number 1.5 here, but against
  // an array it falls through and is compared element by element.
  if (line.is_number() && pattern.is_array() && pattern.size() == 2 && pattern[0].is_number() &&
      pattern[1].is_number()) {
    double value = line.get<double>();
    return value >= pattern[0].get<double>() - 1e-9 && value <= pattern[1].get<double>() + 1e-9;
  }
  // Also lets an integer match a float, such as 3 and 3.0.
  if (line.is_number() && pattern.is_number()) {
    return std::abs(line.get<double>() - pattern.get<double>()) <= 1e-6;
  }
  if (pattern.is_array()) {
    if (!line.is_array() || line.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (!TraceLineMatches(line[i], pattern[i])) return false;
    }
    return true;
  }
  return line == pattern;
}

std::vector<std::string> CheckTrace(const std::vector<nlohmann::json>& trace,
                                    const std::vector<TraceExpectation>& expectations) {
  std::vector<std::string> failures;
  std::size_t from = 0;  // the first trace line after the last ordered match
  // Points into the caller's list, which does not change during the check.
  std::vector<const TraceExpectation*> pendingCounts;
  // Judges the waiting expectations on the lines from "from" up to, but not including, "until", so
  // the ordered matches at either end are not counted.
  auto settleCounts = [&](std::size_t until) {
    for (const TraceExpectation* counted : pendingCounts) {
      if (counted->intervalSeconds >= 0.0) {
        std::vector<double> times;
        for (std::size_t i = from; i < until; ++i) {
          // The pattern is an object, so a matching line is one too; without a "time" key it
          // counts as 0.
          if (TraceLineMatches(trace[i], counted->pattern)) times.push_back(trace[i].value("time", 0.0));
        }
        if (times.size() < 2) {
          failures.push_back("line " + std::to_string(counted->line) + ": fewer than two trace lines match " +
                             counted->pattern.dump());
        }
        for (std::size_t i = 1; i < times.size(); ++i) {
          const double gap = times[i] - times[i - 1];
          // With S 0.5 and TOL 0.05, times 1.0, 1.5 and 2.1 give gaps of 0.5 and 0.6, and the
          // second is reported as matches 2 and 3. Only the first wrong gap is reported for each
          // expectation.
          if (std::abs(gap - counted->intervalSeconds) > counted->toleranceSeconds + 1e-9) {
            failures.push_back("line " + std::to_string(counted->line) + ": matches " + std::to_string(i) + " and " +
                               std::to_string(i + 1) + " of " + counted->pattern.dump() + " are " +
                               std::to_string(gap) + " s apart");
            break;
          }
        }
        continue;
      }
      int seen = 0;
      for (std::size_t i = from; i < until; ++i) seen += TraceLineMatches(trace[i], counted->pattern) ? 1 : 0;
      if (seen != counted->count) {
        failures.push_back("line " + std::to_string(counted->line) + ": " + std::to_string(seen) +
                           " trace lines match " + counted->pattern.dump() + ", not " + std::to_string(counted->count));
      }
    }
    pendingCounts.clear();
  };
  for (const auto& expectation : expectations) {
    if (expectation.count >= 0) {
      pendingCounts.push_back(&expectation);
      continue;
    }
    std::size_t at = from;
    while (at < trace.size() && !TraceLineMatches(trace[at], expectation.pattern)) ++at;
    if (at == trace.size()) {
      // With no closing match, the waiting counts are judged on the whole rest of the trace.
      settleCounts(trace.size());
      std::string after = from == 0 ? "" : " after " + trace[from - 1].dump();
      failures.push_back("line " + std::to_string(expectation.line) + ": no trace line matches " +
                         expectation.pattern.dump() + after);
      return failures;
    }
    settleCounts(at);
    from = at + 1;
  }
  settleCounts(trace.size());
  return failures;
}

}  // namespace testsupport
