/*
 * Turns a type_info into a short name for messages by demangling it and cutting off the leading
 * namespaces.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  // Strip the namespaces of the outermost name only: "a::b::C<x::Y>" -> "C<x::Y>".
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    // For "a::b::C<x::Y>" start moves to 3, then 6; the inner "::" sits at depth 1.
    if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace engine
