// Checks a trace against the #expect-trace lines of the script that made it:
//   quelmar_trace_check SCRIPT TRACE
// Prints each failed expectation and exits 1; 2 when a file cannot be read or an expectation is malformed.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TraceExpectations.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quelmar_trace_check SCRIPT TRACE\n");
    return 2;
  }
  std::ifstream scriptFile(argv[1]);
  std::ifstream traceFile(argv[2]);
  if (!scriptFile || !traceFile) {
    std::fprintf(stderr, "quelmar_trace_check: cannot read '%s'\n", !scriptFile ? argv[1] : argv[2]);
    return 2;
  }
  std::stringstream script;
  script << scriptFile.rdbuf();
  auto parsed = testsupport::ParseTraceExpectations(script.str());
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], parsed.error.c_str());
    return 2;
  }
  std::vector<nlohmann::json> trace;
  int number = 0;
  for (std::string line; std::getline(traceFile, line);) {
    ++number;
    if (line.empty()) continue;
    auto value = nlohmann::json::parse(line, nullptr, false);
    if (value.is_discarded()) {
      std::fprintf(stderr, "%s: line %d is not JSON\n", argv[2], number);
      return 2;
    }
    trace.push_back(std::move(value));
  }
  auto failures = testsupport::CheckTrace(trace, parsed.expectations);
  for (const auto& failure : failures) std::fprintf(stderr, "%s: %s\n", argv[1], failure.c_str());
  return failures.empty() ? 0 : 1;
}
