/*
 * Turns text lines into calls on the bridge and the answers back into JSON. A table of operations
 * is built once from the bridge's member functions: their C++ parameter types decide both how a
 * JSON argument is checked and how it is handed over. Dispatch parses a line, finds its operation,
 * converts the arguments into a vector with one slot per parameter, and only then calls through
 * the table. DispatchAll feeds it a stream line by line and sorts the outcomes into answers and
 * errors.
 */
#include "tools/bridge_check/CallDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
#include <ostream>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/sdk/BridgeMethod.h"
#include "engine/core/JsonDepth.h"

namespace tools {
namespace {

using nlohmann::json;
using quelmar::EventData;
using quelmar::IPelkoBridge;

// The kinds of argument a calls file can express. A new kind needs a branch in ParameterOf,
// ArgumentAs, Describe and Convert, an alternative in Argument, and a place in IsOptional if it
// may be missing.
enum class Parameter { Text, OptionalText, OptionalEventData, Int32, Int64, Boolean };

using Argument = std::variant<std::monostate, std::string, EventData, std::int32_t, std::int64_t, bool>;
using Arguments = std::vector<Argument>;

// One row of the table. The function in call reads a slot for each entry of parameters without
// checking the size, so it must get a vector as long as parameters, with each slot already
// converted for its kind.
struct Operation {
  std::string_view name;
  std::vector<Parameter> parameters;
  std::function<json(IPelkoBridge&, const Arguments&)> call;
};

// Missing arguments are held as monostate.
std::optional<std::string> OptionalText(const Arguments& arguments, std::size_t index) {
  // get_if answers null when the slot holds another alternative, so a missing argument turns into
  // nullopt here instead of throwing.
  if (const auto* text = std::get_if<std::string>(&arguments[index])) return *text;
  return std::nullopt;
}

std::optional<EventData> OptionalEventData(const Arguments& arguments, std::size_t index) {
  if (const auto* data = std::get_if<EventData>(&arguments[index])) return *data;
  return std::nullopt;
}

// std::get throws std::bad_variant_access on a wrong alternative. Dispatch prevents that by
// filling required slots through Convert. The reference points into the arguments vector, which
// has to outlive the bridge call.
const std::string& Text(const Arguments& arguments, std::size_t index) {
  return std::get<std::string>(arguments[index]);
}
std::int32_t Int32(const Arguments& arguments, std::size_t index) { return std::get<std::int32_t>(arguments[index]); }
std::int64_t Int64(const Arguments& arguments, std::size_t index) { return std::get<std::int64_t>(arguments[index]); }
bool Boolean(const Arguments& arguments, std::size_t index) { return std::get<bool>(arguments[index]); }

// What a parameter of the interface takes from a calls file, by its C++ type.
template <typename T>
constexpr Parameter ParameterOf() {
  using Type = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<Type, std::optional<std::string>>) {
    return Parameter::OptionalText;
  } else if constexpr (std::is_same_v<Type, std::optional<EventData>>) {
    return Parameter::OptionalEventData;
  } else if constexpr (std::is_same_v<Type, std::string>) {
    return Parameter::Text;
  } else if constexpr (std::is_same_v<Type, std::int32_t>) {
    return Parameter::Int32;
  } else if constexpr (std::is_same_v<Type, std::int64_t>) {
    return Parameter::Int64;
  } else {
    // The condition depends on T, so it fires only when a bridge method really has such a
    // parameter. An unsupported type then stops the build instead of being read as a boolean.
    static_assert(std::is_same_v<Type, bool>, "a bridge parameter type the checker cannot read");
    return Parameter::Boolean;
  }
}

// The reading side of ParameterOf, with the same branches. decltype(auto) keeps the reference that
// Text returns, so a string is not copied here, while the optional kinds come back as new values.
// The last branch can assume bool because ParameterOf refuses other types.
template <typename T>
decltype(auto) ArgumentAs(const Arguments& arguments, std::size_t index) {
  using Type = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<Type, std::optional<std::string>>) {
    return OptionalText(arguments, index);
  } else if constexpr (std::is_same_v<Type, std::optional<EventData>>) {
    return OptionalEventData(arguments, index);
  } else if constexpr (std::is_same_v<Type, std::string>) {
    return Text(arguments, index);
  } else if constexpr (std::is_same_v<Type, std::int32_t>) {
    return Int32(arguments, index);
  } else if constexpr (std::is_same_v<Type, std::int64_t>) {
    return Int64(arguments, index);
  } else {
    return Boolean(arguments, index);
  }
}

// An operation made from the interface's member function: its parameters and answer are the function's.
template <typename R, typename... Params>
Operation MakeOperation(std::string_view name, R (IPelkoBridge::*method)(Params...)) {
  return {name, {ParameterOf<Params>()...}, [method](IPelkoBridge& bridge, const Arguments& arguments) {
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
              if constexpr (std::is_void_v<R>) {
                (bridge.*method)(ArgumentAs<Params>(arguments, I)...);
                // A void method has no value to convert, so null stands in for its answer.
                return json(nullptr);
              } else {
                return json((bridge.*method)(ArgumentAs<Params>(arguments, I)...));
              }
            }
            (std::index_sequence_for<Params...>{});
          }};
}

// In the bridge table's order.
const std::vector<Operation>& Operations() {
#define QUELMAR_BRIDGE_OPERATION(name, ...) MakeOperation(#name, &IPelkoBridge::name),
  // Built on the first call and kept until the program ends, so references to rows stay valid. The
  // names are string literals made by #name, which the string_view members can point to for good.
  static const std::vector<Operation> operations{QUELMAR_BRIDGE_METHODS(QUELMAR_BRIDGE_OPERATION)};
#undef QUELMAR_BRIDGE_OPERATION
  return operations;
}

bool IsOptional(Parameter parameter) {
  return parameter == Parameter::OptionalText || parameter == Parameter::OptionalEventData;
}

const char* Describe(Parameter parameter) {
  switch (parameter) {
    case Parameter::Text:
      return "a string";
    case Parameter::OptionalText:
      return "a string or null";
    case Parameter::OptionalEventData:
      return "an object of strings or null";
    case Parameter::Int32:
      return "a 32-bit integer";
    case Parameter::Int64:
      return "a 64-bit integer";
    case Parameter::Boolean:
      return "true or false";
  }
  return "a value";
}

// A JSON integer within [low, high]; floats such as 1.0 are not integers here.
template <typename Integer>
std::optional<Integer> IntegerIn(const json& value) {
  constexpr auto low = std::numeric_limits<Integer>::min();
  constexpr auto high = std::numeric_limits<Integer>::max();
  // Must come before the signed test, since is_number_integer is also true for unsigned values.
  // Read as signed, 18446744073709551615 would become -1 and pass the range check. For Int32,
  // 2147483648 exceeds 2147483647 and is refused.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(high)) return std::nullopt;
    return static_cast<Integer>(number);
  }
  if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number < low || number > high) return std::nullopt;
    return static_cast<Integer>(number);
  }
  return std::nullopt;
}

// Two kinds of empty are kept apart: nullopt means the value does not fit the parameter, while
// monostate is a valid result meaning a missing optional argument.
std::optional<Argument> Convert(Parameter parameter, const json& value) {
  switch (parameter) {
    case Parameter::Text:
      if (value.is_string()) return value.get<std::string>();
      return std::nullopt;
    case Parameter::OptionalText:
      if (value.is_null()) return std::monostate{};
      if (value.is_string()) return value.get<std::string>();
      return std::nullopt;
    case Parameter::OptionalEventData: {
      if (value.is_null()) return std::monostate{};
      if (!value.is_object()) return std::nullopt;
      EventData data;
      for (const auto& [key, member] : value.items()) {
        // One member that is not a string refuses the whole object, so no partial map reaches the
        // bridge.
        if (!member.is_string()) return std::nullopt;
        data.emplace(key, member.get<std::string>());
      }
      return data;
    }
    case Parameter::Int32:
      if (auto number = IntegerIn<std::int32_t>(value)) return *number;
      return std::nullopt;
    case Parameter::Int64:
      if (auto number = IntegerIn<std::int64_t>(value)) return *number;
      return std::nullopt;
    case Parameter::Boolean:
      if (value.is_boolean()) return value.get<bool>();
      return std::nullopt;
  }
  return std::nullopt;
}

DispatchResult Bad(std::string error) { return {std::nullopt, std::move(error)}; }

// The carriage return counts as blank because getline leaves it at the end of lines from files
// with CRLF endings.
bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

DispatchResult CallDispatcher::Dispatch(std::string_view line) {
  if (IsBlank(line)) return {};
  if (!engine::JsonDepthWithin(line)) return Bad(engine::JsonTooDeepText());
  // The last argument turns exceptions off, so malformed text gives a discarded value, tested
  // next.
  json call = json::parse(line, nullptr, false);
  if (call.is_discarded()) return Bad("not a JSON text");
  if (!call.is_object()) return Bad("a call is a JSON object {\"op\": NAME, \"args\": [...]}");
  auto op = call.find("op");
  if (op == call.end() || !op->is_string()) return Bad("\"op\" must be the name of an operation");
  std::string name = op->get<std::string>();

  const auto& operations = Operations();
  auto operation = std::find_if(operations.begin(), operations.end(),
                                [&](const Operation& candidate) { return candidate.name == name; });
  if (operation == operations.end()) return Bad("unknown operation \"" + name + "\"");

  // Leaving out "args" means the same as an empty array, but "args": null is refused because null
  // is not an array.
  json given = json::array();
  if (auto args = call.find("args"); args != call.end()) {
    if (!args->is_array()) return Bad("\"args\" of " + name + " must be an array");
    given = *args;
  }
  const auto& parameters = operation->parameters;
  // Only trailing optional parameters may be left out. For {Text, OptionalText, OptionalText},
  // required drops from 3 to 1 and the message says "1 to 3". For {OptionalText, Int32} it stays
  // 2, so the first must be given, if only as null.
  std::size_t required = parameters.size();
  while (required > 0 && IsOptional(parameters[required - 1])) --required;
  if (given.size() < required || given.size() > parameters.size()) {
    std::string expected = required == parameters.size()
                               ? std::to_string(parameters.size())
                               : std::to_string(required) + " to " + std::to_string(parameters.size());
    return Bad(name + " takes " + expected + " argument(s), got " + std::to_string(given.size()));
  }

  // Sized by the parameters, not by what was given, so slots left out at the end stay monostate
  // and read as missing.
  Arguments arguments(parameters.size(), std::monostate{});
  for (std::size_t i = 0; i < given.size(); ++i) {
    auto argument = Convert(parameters[i], given[i]);
    if (!argument) {
      return Bad(name + " argument " + std::to_string(i + 1) + " must be " + Describe(parameters[i]) + ", got " +
                 given[i].dump());
    }
    arguments[i] = std::move(*argument);
  }
  json result = operation->call(_bridge, arguments);
  return {json{{"op", name}, {"result", std::move(result)}}, {}};
}

std::size_t CallDispatcher::DispatchAll(std::istream& calls, std::ostream& output, std::ostream& errors) {
  std::size_t bad = 0;
  std::size_t lineNumber = 0;
  std::string line;
  while (std::getline(calls, line)) {
    // Blank lines count too, so the number in an error matches the line in the file.
    ++lineNumber;
    DispatchResult result = Dispatch(line);
    if (result.output) {
      // An indent of -1 keeps the answer on one line, and line breaks inside strings are escaped.
      // The replace handler substitutes invalid UTF-8 in an answer, where the default would throw
      // and end the run.
      output << result.output->dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    } else if (!result.error.empty()) {
      errors << "line " << lineNumber << ": " << result.error << '\n';
      ++bad;
    }
  }
  output.flush();
  return bad;
}

std::vector<std::string_view> CallDispatcher::OperationNames() {
  std::vector<std::string_view> names;
  for (const auto& operation : Operations()) names.push_back(operation.name);
  return names;
}

}  // namespace tools
