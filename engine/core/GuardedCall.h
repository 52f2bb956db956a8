#pragma once
// The one way to run outside code (a handler, a callback, a builder, a step of a component) that may throw
// and must not stop the caller: a failure is logged as "<context> failed: <what>" (or "<context> failed
// with a non-standard error") and the caller goes on. The context is text, or a function that makes the
// text, called only on failure, so a guarded call on a hot path builds no string.

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// Where a failure is written: the engine's log (always written), or the app's log facade (which follows
// its enableLogError switch).
enum class FailureLog { Engine, App };

// Logs the failure held by `failure` under `context`.
void LogFailure(std::string_view context, std::exception_ptr failure, FailureLog where = FailureLog::Engine);

// Runs fn(); returns true when it returned, false when it threw (the failure logged).
template <typename Context, typename Fn>
bool GuardedCall(Context&& context, Fn&& fn, FailureLog where = FailureLog::Engine) noexcept {
  try {
    std::forward<Fn>(fn)();
    return true;
  } catch (...) {
    try {
      if constexpr (std::is_invocable_v<Context>) {
        LogFailure(std::string(std::forward<Context>(context)()), std::current_exception(), where);
      } else {
        LogFailure(std::string_view(context), std::current_exception(), where);
      }
    } catch (...) {
      // Not even the log line could be made (out of memory): nothing more can be done here.
    }
    return false;
  }
}

}  // namespace engine
