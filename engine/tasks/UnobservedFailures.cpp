/*
 * Collects failures of async work in one process-wide list. Report drops empty errors and
 * cancellations, logs the rest, stores them and passes them to the handler if one is set, while
 * Take hands over the list and leaves it empty.
 */
#include "engine/tasks/UnobservedFailures.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
  std::vector<UnobservedFailure> failures;
  std::function<void(const UnobservedFailure&)> handler;
};

State& GetState() {
  static State state;
  return state;
}

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "non-standard error";
  }
}

}  // namespace

void UnobservedFailures::Report(std::exception_ptr error) {
  if (!error) return;
  // Rethrowing is the way to see the type behind an exception_ptr.
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledError&) {
    return;
  } catch (...) {
  }
  UnobservedFailure failure{error, Describe(error)};
  EngineLog::Error("Unobserved task failure: " + failure.message);
  auto& state = GetState();
  state.failures.push_back(failure);
  // Called last, so the failure is already stored and counted when the handler runs.
  if (state.handler) state.handler(failure);
}

std::vector<UnobservedFailure> UnobservedFailures::Take() {
  auto taken = std::move(GetState().failures);
  // A moved-from vector has unspecified contents; clearing makes it surely empty.
  GetState().failures.clear();
  return taken;
}

std::size_t UnobservedFailures::Count() { return GetState().failures.size(); }

void UnobservedFailures::SetHandler(std::function<void(const UnobservedFailure&)> handler) {
  GetState().handler = std::move(handler);
}

}  // namespace engine
