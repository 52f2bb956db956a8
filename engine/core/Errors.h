#pragma once
// Error types shared across the engine and the app.

#include <stdexcept>
#include <string>

namespace engine {

// A call made with an argument it cannot take (an empty key, a key of the wrong kind).
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(const std::string& message, std::string parameterName)
      : std::invalid_argument(message), _parameterName(std::move(parameterName)) {}
  const std::string& ParameterName() const { return _parameterName; }

 private:
  std::string _parameterName;
};

// A call made in a state that does not allow it (resolving a service nobody registered).
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A task used in a way its state does not allow: its result read before it finished, or a task that holds
// no work (moved from, or never made by a coroutine) awaited or read.
class TaskStateError : public InvalidOperationError {
 public:
  using InvalidOperationError::InvalidOperationError;
};

// The awaited work was cancelled through its cancellation token.
class OperationCanceledError : public std::runtime_error {
 public:
  OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
  using std::runtime_error::runtime_error;
};

// Thrown at the wait of a coroutine whose owner's scope ended while it waited: the frame unwinds from there
// and nothing after the wait runs. Deliberately not a std::exception, so a body's
// `catch (const std::exception&)`, which may use the owner that is gone, never sees it. Like a
// cancellation it is no failure and is never reported as one.
struct OwnerScopeEnded {};

}  // namespace engine
