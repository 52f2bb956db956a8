/*
 * Turns a held exception into one line of text by rethrowing it, so its type picks the wording,
 * then writes the line to the log that `where` names.
 */
#include "engine/core/GuardedCall.h"

namespace engine {

void LogFailure(std::string_view context, std::exception_ptr failure, FailureLog where) {
  std::string text(context);
  try {
    if (failure) std::rethrow_exception(failure);
    text += " failed";
  } catch (const std::exception& error) {
    text += " failed: ";
    text += error.what();
  } catch (...) {
    text += " failed with a non-standard error";
  }
  if (where == FailureLog::App) {
    Log::Error(text);
  } else {
    EngineLog::Error(text);
  }
}

}  // namespace engine
