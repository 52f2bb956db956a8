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

// The awaited work was cancelled through its cancellation token.
class OperationCanceledError : public std::runtime_error {
 public:
  OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
  using std::runtime_error::runtime_error;
};

}  // namespace engine
