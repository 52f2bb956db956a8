#pragma once
// Readable type names for messages: "AdsHelper", not a mangled or namespace-qualified name.

#include <string>
#include <typeinfo>

namespace engine {

// The unqualified, demangled name of a type ("quelmar::AdsHelper" -> "AdsHelper"; template arguments are
// kept as written by the compiler).
std::string ReadableTypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
  return ReadableTypeName(typeid(T));
}

}  // namespace engine
