// quelmar-trace-check TRACE EXPECTATIONS: checks a headless run's trace (JSON lines) against a list of
// expectations, one a line ('#' starts a comment):
//
//   section TEXT                  later checks see only the lines after the mark TEXT, up to the next mark
//                                 ("section *": the whole trace again)
//   count N KEY=VALUE ...         exactly N lines have every KEY equal to VALUE (also >=N and <=N)
//   interval S TOL KEY=VALUE ...  the matching lines come S seconds apart, give or take TOL
//
// KEY may reach into objects with dots (args.durationMs); VALUE is read as JSON when it parses (50, true,
// "a text with spaces"), else taken as text. Every failed expectation is printed with its line number; the status is 1 if
// any failed, 2 for a file that cannot be read.

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

struct Condition {
  std::vector<std::string> path;
  json value;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// Words split at spaces, except inside double quotes (which stay, so a quoted value reads as a JSON text).
std::vector<std::string> Tokens(std::istream& stream) {
  std::vector<std::string> tokens;
  std::string token;
  bool quoted = false;
  for (char c; stream.get(c);) {
    if (c == '"' && (token.empty() || token.back() != '\\')) quoted = !quoted;
    if (!quoted && (c == ' ' || c == '\t')) {
      if (!token.empty()) tokens.push_back(std::move(token));
      token.clear();
      continue;
    }
    token += c;
  }
  if (!token.empty()) tokens.push_back(std::move(token));
  return tokens;
}

bool Parse(const std::string& token, Condition& condition) {
  const auto equals = token.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  condition.path = Split(token.substr(0, equals), '.');
  const std::string value = token.substr(equals + 1);
  json parsed = json::parse(value, nullptr, false);
  condition.value = parsed.is_discarded() ? json(value) : parsed;
  return true;
}

bool Matches(const json& line, const std::vector<Condition>& conditions) {
  for (const Condition& condition : conditions) {
    const json* at = &line;
    for (const std::string& key : condition.path) {
      if (!at->is_object() || !at->contains(key)) return false;
      at = &(*at)[key];
    }
    if (*at != condition.value) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quelmar-trace-check TRACE EXPECTATIONS\n";
    return 2;
  }
  std::ifstream traceFile(argv[1]);
  std::ifstream expectFile(argv[2]);
  if (!traceFile || !expectFile) {
    std::cerr << "cannot read " << (traceFile ? argv[2] : argv[1]) << "\n";
    return 2;
  }
  std::vector<json> trace;
  for (std::string text; std::getline(traceFile, text);) {
    json line = json::parse(text, nullptr, false);
    if (!line.is_discarded()) trace.push_back(std::move(line));
  }

  std::size_t begin = 0;
  std::size_t end = trace.size();
  int failures = 0;
  int number = 0;
  for (std::string text; std::getline(expectFile, text);) {
    ++number;
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string command;
    if (!(words >> command)) continue;
    auto fail = [&](const std::string& why) {
      std::cerr << argv[2] << ":" << number << ": " << why << "\n";
      ++failures;
    };
    if (command == "section") {
      std::string mark;
      std::getline(words >> std::ws, mark);
      if (mark == "*") {
        begin = 0;
        end = trace.size();
        continue;
      }
      std::size_t found = trace.size();
      for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].value("type", "") == "mark" && trace[i].value("text", "") == mark) {
          found = i;
          break;
        }
      }
      if (found == trace.size()) {
        fail("no mark '" + mark + "' in the trace");
        begin = end = 0;
        continue;
      }
      begin = found + 1;
      end = begin;
      while (end < trace.size() && trace[end].value("type", "") != "mark") ++end;
      continue;
    }
    const std::vector<std::string> arguments = Tokens(words);
    const std::size_t fixed = command == "count" ? 1 : command == "interval" ? 2 : 0;
    if (fixed == 0 || arguments.size() < fixed) {
      fail("cannot read '" + text + "'");
      continue;
    }
    std::vector<Condition> conditions;
    bool readable = true;
    for (std::size_t i = fixed; i < arguments.size(); ++i) {
      Condition condition;
      readable = readable && Parse(arguments[i], condition);
      conditions.push_back(std::move(condition));
    }
    if (!readable) {
      fail("cannot read the conditions of '" + text + "'");
      continue;
    }
    std::vector<double> times;
    for (std::size_t i = begin; i < end; ++i) {
      if (Matches(trace[i], conditions)) times.push_back(trace[i].value("time", 0.0));
    }
    if (command == "count") {
      const std::string& want = arguments[0];
      const long count = static_cast<long>(times.size());
      bool ok = false;
      if (want.rfind(">=", 0) == 0) {
        ok = count >= std::stol(want.substr(2));
      } else if (want.rfind("<=", 0) == 0) {
        ok = count <= std::stol(want.substr(2));
      } else {
        ok = count == std::stol(want);
      }
      if (!ok) fail("expected " + want + " lines, found " + std::to_string(count) + ": " + text);
    } else {
      const double seconds = std::stod(arguments[0]);
      const double tolerance = std::stod(arguments[1]);
      if (times.size() < 2) fail("fewer than two lines for an interval: " + text);
      for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        if (std::abs(gap - seconds) > tolerance) {
          fail("lines " + std::to_string(i) + " and " + std::to_string(i + 1) + " are " + std::to_string(gap) +
               " s apart: " + text);
          break;
        }
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
