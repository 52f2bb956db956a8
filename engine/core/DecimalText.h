#pragma once
// Reads a whole decimal number the way std::from_chars does (no leading blank or '+', no hexadecimal;
// out of range over- or underflows), for C++ libraries whose from_chars has no floating point yet (the
// browser build's).

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// std::errc() with `value` set when all of `text` is a number; result_out_of_range when it is one that a
// double cannot hold; invalid_argument otherwise.
inline std::errc ParseDecimal(std::string_view view, double& value) {
  const std::string text(view);  // strtod reads up to a NUL
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
      text.find_first_of("xX") != std::string::npos) {
    return std::errc::invalid_argument;
  }
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::errc::invalid_argument;
  if (errno == ERANGE) return std::errc::result_out_of_range;
  value = parsed;
  return std::errc();
}

}  // namespace engine
