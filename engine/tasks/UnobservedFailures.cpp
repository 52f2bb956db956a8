/*
 * Sorts failures of async work by exception type, logs those that count, and keeps them in a list
 * held by the current engine until Take empties it. With no current engine, Report still logs, but
 * queries come back empty and SetHandler does nothing.
 */
#include "engine/tasks/UnobservedFailures.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {
namespace {

// The current engine's report.
struct UnobservedFailureReport {
  std::vector<UnobservedFailure> failures;
  std::function<void(const UnobservedFailure&)> handler;
};

UnobservedFailureReport* CurrentReport() {
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? &engine->Subsystem<UnobservedFailureReport>() : nullptr;
}

// `error` must not be null, as rethrowing a null exception_ptr is undefined; Report returns early
// on null.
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
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledError&) {
    return;
  } catch (const OwnerScopeEnded&) {
    return;
  } catch (...) {
  }
  UnobservedFailure failure{error, Describe(error)};
  EngineLog::Error("Unobserved task failure: " + failure.message);
  UnobservedFailureReport* report = CurrentReport();
  if (report == nullptr) return;  // no engine to keep it: the log line is all there is
  // Stored before the handler runs, so a handler calling Count or Take already sees this failure;
  // it receives the local copy, which Take cannot invalidate.
  report->failures.push_back(failure);
  if (report->handler) report->handler(failure);
}

std::vector<UnobservedFailure> UnobservedFailures::Take() {
  UnobservedFailureReport* report = CurrentReport();
  if (report == nullptr) return {};
  auto taken = std::move(report->failures);
  // A moved-from vector has unspecified contents; clearing it guarantees the next Count starts
  // from 0.
  report->failures.clear();
  return taken;
}

std::size_t UnobservedFailures::Count() {
  UnobservedFailureReport* report = CurrentReport();
  return report != nullptr ? report->failures.size() : 0;
}

void UnobservedFailures::SetHandler(std::function<void(const UnobservedFailure&)> handler) {
  if (UnobservedFailureReport* report = CurrentReport()) report->handler = std::move(handler);
}

}  // namespace engine
