/*
 * Turns lines of JSON into calls on an IPelkoBridge and writes each result back as JSON. A static
 * table gives every operation its name, its parameter kinds and a function that makes the call.
 * Dispatch checks a line in stages, looks the name up, converts the arguments by the table's kinds
 * and only then calls the bridge, so a rejected line never reaches it. DispatchAll repeats this
 * over a stream, sending results and errors to separate outputs.
 */
#include "tools/bridge_check/CallDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
#include <ostream>
#include <variant>

#include "engine/core/JsonDepth.h"

namespace tools {
namespace {

using nlohmann::json;
using quelmar::EventData;
using quelmar::IPelkoBridge;

// The kinds of argument an operation can take. The two optional ones accept null, and may be left
// out at the end of the list.
enum class Parameter { Text, OptionalText, OptionalEventData, Int32, Int64, Boolean };

using Argument = std::variant<std::monostate, std::string, EventData, std::int32_t, std::int64_t, bool>;
using Arguments = std::vector<Argument>;

// One row of the table. The function reads argument i with the accessor that fits parameters[i];
// if the two disagree, std::get throws std::bad_variant_access.
struct Operation {
  std::string_view name;
  std::vector<Parameter> parameters;
  std::function<json(IPelkoBridge&, const Arguments&)> call;
};

// Missing arguments are held as monostate.
std::optional<std::string> OptionalText(const Arguments& arguments, std::size_t index) {
  if (const auto* text = std::get_if<std::string>(&arguments[index])) return *text;
  return std::nullopt;
}

// Keeps "no data" apart from an empty object: null gives nullopt, {} gives an empty EventData.
std::optional<EventData> OptionalEventData(const Arguments& arguments, std::size_t index) {
  if (const auto* data = std::get_if<EventData>(&arguments[index])) return *data;
  return std::nullopt;
}

// The reference points into the argument list and is good only while that list lives. The
// accessors for required kinds rely on Dispatch having converted the argument already.
const std::string& Text(const Arguments& arguments, std::size_t index) {
  return std::get<std::string>(arguments[index]);
}
std::int32_t Int32(const Arguments& arguments, std::size_t index) { return std::get<std::int32_t>(arguments[index]); }
std::int64_t Int64(const Arguments& arguments, std::size_t index) { return std::get<std::int64_t>(arguments[index]); }
bool Boolean(const Arguments& arguments, std::size_t index) { return std::get<bool>(arguments[index]); }

// Wraps an operation that answers nothing.
template <typename Call>
std::function<json(IPelkoBridge&, const Arguments&)> Void(Call call) {
  return [call](IPelkoBridge& bridge, const Arguments& arguments) {
    // The bridge method returns nothing, so the output line carries "result": null.
    call(bridge, arguments);
    return json(nullptr);
  };
}

// Wraps an operation whose return value, a bool or an integer here, becomes the JSON result.
template <typename Call>
std::function<json(IPelkoBridge&, const Arguments&)> Answer(Call call) {
  return [call](IPelkoBridge& bridge, const Arguments& arguments) { return json(call(bridge, arguments)); };
}

using P = Parameter;
using B = IPelkoBridge;
using A = Arguments;

// Built once, on the first call, and not changed afterwards. A new bridge operation needs a row
// here before it can be called by name.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations{
      {"LogEvent", {P::OptionalText, P::OptionalEventData}, Void([](B& b, const A& a) {
         b.LogEvent(OptionalText(a, 0), OptionalEventData(a, 1));
       })},
      {"IsInterAdsAvailable", {}, Answer([](B& b, const A&) { return b.IsInterAdsAvailable(); })},
      {"ShowInterAds", {P::Int32}, Void([](B& b, const A& a) { b.ShowInterAds(Int32(a, 0)); })},
      {"ShowBanner", {}, Void([](B& b, const A&) { b.ShowBanner(); })},
      {"ShowRECTAds", {}, Void([](B& b, const A&) { b.ShowRECTAds(); })},
      {"HideAllBannerAds", {}, Void([](B& b, const A&) { b.HideAllBannerAds(); })},
      {"HideAllRectAds", {}, Void([](B& b, const A&) { b.HideAllRectAds(); })},
      {"EnableResumeAds", {}, Void([](B& b, const A&) { b.EnableResumeAds(); })},
      {"GetRemoteConfigIntValue", {P::Text}, Answer([](B& b, const A& a) {
         return b.GetRemoteConfigIntValue(Text(a, 0));
       })},
      {"GetRemoteConfigBoolValue", {P::Text}, Answer([](B& b, const A& a) {
         return b.GetRemoteConfigBoolValue(Text(a, 0));
       })},
      {"OpenInternetSetting", {}, Void([](B& b, const A&) { b.OpenInternetSetting(); })},
      {"ActiveFlashLight", {}, Void([](B& b, const A&) { b.ActiveFlashLight(); })},
      {"Vibrate", {P::Int64}, Void([](B& b, const A& a) { b.Vibrate(Int64(a, 0)); })},
      {"IsOnline", {}, Answer([](B& b, const A&) { return b.IsOnline(); })},
      {"DisableAdsInter", {}, Void([](B& b, const A&) { b.DisableAdsInter(); })},
      {"EnableAdsInter", {}, Void([](B& b, const A&) { b.EnableAdsInter(); })},
      {"LoadOpenAppAds", {}, Void([](B& b, const A&) { b.LoadOpenAppAds(); })},
      {"ShowOpenAppAds", {}, Void([](B& b, const A&) { b.ShowOpenAppAds(); })},
      {"IsOpenAppAdsAvailable", {}, Answer([](B& b, const A&) { return b.IsOpenAppAdsAvailable(); })},
      {"IsConsentFlowFinish", {}, Answer([](B& b, const A&) { return b.IsConsentFlowFinish(); })},
      {"AdMobCanRequestAds", {}, Answer([](B& b, const A&) { return b.AdMobCanRequestAds(); })},
      {"ShowNativeAdVerySmall", {P::Int32}, Void([](B& b, const A& a) { b.ShowNativeAdVerySmall(Int32(a, 0)); })},
      {"HideNativeAdVerySmall", {}, Void([](B& b, const A&) { b.HideNativeAdVerySmall(); })},
      {"ShowNativeAdCollapsible", {P::Int32}, Void([](B& b, const A& a) { b.ShowNativeAdCollapsible(Int32(a, 0)); })},
      {"ShowNativeAdMedium", {P::Int32}, Void([](B& b, const A& a) { b.ShowNativeAdMedium(Int32(a, 0)); })},
      {"HideAllNativeAds", {}, Void([](B& b, const A&) { b.HideAllNativeAds(); })},
      {"GetNativeAdLayoutHeightPx", {P::Int32}, Answer([](B& b, const A& a) {
         return b.GetNativeAdLayoutHeightPx(Int32(a, 0));
       })},
      {"SetFreeMedium", {P::Boolean}, Void([](B& b, const A& a) { b.SetFreeMedium(Boolean(a, 0)); })},
      {"IsNativeAdReady", {P::Int32}, Answer([](B& b, const A& a) { return b.IsNativeAdReady(Int32(a, 0)); })},
      {"SyncAdDisplayPlacement", {P::OptionalText}, Void([](B& b, const A& a) {
         b.SyncAdDisplayPlacement(OptionalText(a, 0));
       })},
      {"SyncInterDisplayCount", {P::Int32, P::Int32, P::Int32, P::Int32}, Void([](B& b, const A& a) {
         b.SyncInterDisplayCount(Int32(a, 0), Int32(a, 1), Int32(a, 2), Int32(a, 3));
       })},
      {"SyncNativeDisplayCount", {P::Int32, P::Int32, P::Int32, P::Int32}, Void([](B& b, const A& a) {
         b.SyncNativeDisplayCount(Int32(a, 0), Int32(a, 1), Int32(a, 2), Int32(a, 3));
       })},
  };
  return operations;
}

// Dispatch uses this to work out how many arguments may be left off the end.
bool IsOptional(Parameter parameter) {
  return parameter == Parameter::OptionalText || parameter == Parameter::OptionalEventData;
}

// Completes the message "argument N must be ...".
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
  // Reached only by a value outside the enum, as the switch handles each enumerator.
  return "a value";
}

// A JSON integer within [low, high]; floats such as 1.0 are not integers here.
template <typename Integer>
std::optional<Integer> IntegerIn(const json& value) {
  constexpr auto low = std::numeric_limits<Integer>::min();
  constexpr auto high = std::numeric_limits<Integer>::max();
  // Tested first because is_number_integer is true for unsigned values too, and reading one above
  // the signed 64-bit maximum as signed would turn it negative. For a 32-bit parameter, 3000000000
  // is over 2147483647 and is refused.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    // The maximum is positive, so the cast keeps its value and both sides compare as unsigned.
    if (number > static_cast<std::uint64_t>(high)) return std::nullopt;
    return static_cast<Integer>(number);
  }
  // The parser stores integers without a minus sign as unsigned, so parsed text gets here with
  // negative numbers: -2147483649 is just below the 32-bit range and is refused.
  if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number < low || number > high) return std::nullopt;
    return static_cast<Integer>(number);
  }
  return std::nullopt;
}

// The outer optional says whether the value fits the kind at all. A null for an optional kind does
// fit and gives a monostate, which is not the same as nullopt.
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
        // One member that is not a string refuses the whole object; numbers and booleans are not
        // turned into text.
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
      // Only true and false pass; 0 and 1 are refused.
      if (value.is_boolean()) return value.get<bool>();
      return std::nullopt;
  }
  return std::nullopt;
}

DispatchResult Bad(std::string error) { return {std::nullopt, std::move(error)}; }

// The carriage return counts as blank, so an empty line of a CRLF file is skipped as well.
bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

// The result has three forms: output alone after a call, error alone for a rejected line, and
// neither for a blank one.
DispatchResult CallDispatcher::Dispatch(std::string_view line) {
  if (IsBlank(line)) return {};
  // Looks at the raw text, so a value nested too deeply is never built; dump, used below for
  // messages, recurses once per level.
  if (!engine::JsonDepthWithin(line)) return Bad(engine::JsonTooDeepText());
  // With exceptions off, malformed text gives a discarded value instead of a throw.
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

  // A call without "args" is treated like one with an empty array.
  json given = json::array();
  if (auto args = call.find("args"); args != call.end()) {
    if (!args->is_array()) return Bad("\"args\" of " + name + " must be an array");
    given = *args;
  }
  const auto& parameters = operation->parameters;
  // Drops optional parameters from the end until a required one is met. LogEvent has two optional
  // ones, so it takes 0 to 2 arguments; SyncInterDisplayCount has four required ones and takes
  // exactly 4.
  std::size_t required = parameters.size();
  while (required > 0 && IsOptional(parameters[required - 1])) --required;
  if (given.size() < required || given.size() > parameters.size()) {
    // Gives a single number when nothing can be left out, and a range such as "0 to 2" otherwise.
    std::string expected = required == parameters.size()
                               ? std::to_string(parameters.size())
                               : std::to_string(required) + " to " + std::to_string(parameters.size());
    return Bad(name + " takes " + expected + " argument(s), got " + std::to_string(given.size()));
  }

  // Sized by the parameters, not by what was given, so the accessors can index every position;
  // arguments left out stay monostate and read as nullopt.
  Arguments arguments(parameters.size(), std::monostate{});
  for (std::size_t i = 0; i < given.size(); ++i) {
    auto argument = Convert(parameters[i], given[i]);
    if (!argument) {
      // Positions are counted from 1 in the message.
      return Bad(name + " argument " + std::to_string(i + 1) + " must be " + Describe(parameters[i]) + ", got " +
                 given[i].dump());
    }
    arguments[i] = std::move(*argument);
  }
  json result = operation->call(_bridge, arguments);
  return {json{{"op", name}, {"result", std::move(result)}}, {}};
}

// Goes on after a bad line and returns how many there were; blank lines add neither output nor an
// error.
std::size_t CallDispatcher::DispatchAll(std::istream& calls, std::ostream& output, std::ostream& errors) {
  std::size_t bad = 0;
  std::size_t lineNumber = 0;
  std::string line;
  while (std::getline(calls, line)) {
    // Counts blank lines too, so the numbers in the messages match the input.
    ++lineNumber;
    DispatchResult result = Dispatch(line);
    if (result.output) {
      // An indent of -1 keeps each result on one line, and the replace handler substitutes invalid
      // UTF-8 instead of throwing.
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
  // The names are views of string literals in the table, so they stay valid after this returns;
  // they come in table order.
  std::vector<std::string_view> names;
  for (const auto& operation : Operations()) names.push_back(operation.name);
  return names;
}

}  // namespace tools
