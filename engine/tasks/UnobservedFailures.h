#pragma once
// The report of unobserved failures: errors of async work that nobody awaits (a task started and
// forgotten, or a failed task dropped without being awaited) end up here instead of vanishing. Each one is
// also written to the engine log. Cancellations are not failures and are not reported. The report belongs to
// the current engine: a new engine starts with an empty one.

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct UnobservedFailure {
  std::exception_ptr error;
  std::string message;
};

class UnobservedFailures {
 public:
  static void Report(std::exception_ptr error);
  // Everything reported since the last Take, oldest first; clears the list.
  static std::vector<UnobservedFailure> Take();
  static std::size_t Count();
  // An extra observer of the current engine's report (tests, the trace). Pass an empty function to remove it.
  static void SetHandler(std::function<void(const UnobservedFailure&)> handler);
};

}  // namespace engine
