#include "engine/core/JsonNumbers.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "engine/core/DecimalText.h"

namespace engine {
namespace {

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// True when a token that from_chars called out of range is too big rather than too small: its first
// significant digit stands at or above 10^0 once the exponent is applied.
bool Overflows(std::string_view token) {
  std::size_t at = 0;
  if (at < token.size() && token[at] == '-') ++at;
  std::int64_t magnitude = 0;  // decimal places of the first significant digit, before the exponent
  bool significant = false;
  bool afterPoint = false;
  for (; at < token.size() && token[at] != 'e' && token[at] != 'E'; ++at) {
    const char c = token[at];
    if (c == '.') {
      afterPoint = true;
    } else if (!significant && c == '0') {
      if (afterPoint) --magnitude;
    } else if (!significant) {
      significant = true;
      if (afterPoint) --magnitude;
    } else if (!afterPoint) {
      ++magnitude;
    }
  }
  if (!significant) return false;
  std::int64_t exponent = 0;
  if (at < token.size()) {
    std::string_view digits = token.substr(at + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // Exponents of any length: beyond a few thousand only the sign matters.
    for (const char c : digits) {
      if (exponent < 1'000'000) exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent >= 0;
}

}  // namespace

std::string JsonWithOverflowingNumbersAsNull(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool inString = false;
  bool escaped = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      result.push_back(c);
      ++i;
      continue;
    }
    if (c == '"') {
      inString = true;
      result.push_back(c);
      ++i;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      result.push_back(c);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsNumberChar(text[end])) ++end;
    const std::string_view token = text.substr(i, end - i);
    double value = 0;
    if (ParseDecimal(token, value) == std::errc::result_out_of_range && Overflows(token)) {
      result += "null";
    } else {
      result += token;
    }
    i = end;
  }
  return result;
}

}  // namespace engine
