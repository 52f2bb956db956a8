#pragma once
// The bridge checker's core: one line of a calls file, {"op": NAME, "args": [...]}, becomes one call of
// that bridge operation with its arguments in the operation's order, and its answer becomes the output
// line {"op": NAME, "result": VALUE} (null for operations that answer nothing).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sdk/IPelkoBridge.h"

namespace tools {

struct DispatchResult {
  // The output line's JSON; empty for a bad line and for a blank one.
  std::optional<nlohmann::json> output;
  // Why the line was not run; empty when it was (or was blank).
  std::string error;
};

class CallDispatcher {
 public:
  explicit CallDispatcher(quelmar::IPelkoBridge& bridge) : _bridge(bridge) {}

  // Arguments: integers for the int operations (in range of their width), true/false, strings; the
  // optional name, map and placement may be null or, when last, left out, which means "missing". The
  // map is a JSON object whose members are all strings. A bad line makes no call.
  DispatchResult Dispatch(std::string_view line);

  // Runs every line of `calls`: each answer goes to `output` as one JSON line, each bad line to
  // `errors` as "line N: reason", and the lines after a bad one still run. Answers the number of bad
  // lines.
  std::size_t DispatchAll(std::istream& calls, std::ostream& output, std::ostream& errors);

  // The operation names the checker knows, in the bridge's order.
  static std::vector<std::string_view> OperationNames();

 private:
  quelmar::IPelkoBridge& _bridge;
};

}  // namespace tools
