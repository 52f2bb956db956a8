#pragma once
// The key of a load or an instantiation: an address string, or an asset reference. The two kinds are
// different keys even for the same address, as a string and a reference object are to the tables that
// count loads; two references to one address are the same key.

#include <compare>
#include <string>
#include <string_view>
#include <variant>

#include "engine/assets/AssetReference.h"

namespace engine {

class AssetKey {
 public:
  AssetKey() = default;
  AssetKey(std::string address) : _value(std::move(address)) {}  // NOLINT: implicit on purpose
  AssetKey(const char* address) : _value(std::string(address == nullptr ? "" : address)) {}  // NOLINT
  AssetKey(std::string_view address) : _value(std::string(address)) {}                       // NOLINT
  AssetKey(AssetReference reference) : _value(std::move(reference)) {}                       // NOLINT

  bool IsReference() const { return std::holds_alternative<AssetReference>(_value); }
  // No address at all: an empty string or a reference that was never set.
  bool IsEmpty() const { return Address().empty(); }
  const std::string& Address() const {
    return IsReference() ? std::get<AssetReference>(_value).RuntimeKey() : std::get<std::string>(_value);
  }
  const AssetReference* Reference() const { return std::get_if<AssetReference>(&_value); }
  // For log lines: the address, or "[address]" for a reference.
  std::string ToString() const { return IsReference() ? "[" + Address() + "]" : Address(); }

  friend bool operator==(const AssetKey&, const AssetKey&) = default;
  friend std::strong_ordering operator<=>(const AssetKey& a, const AssetKey& b) {
    if (auto kind = a._value.index() <=> b._value.index(); kind != 0) return kind;
    // compare(): a three-way comparison of strings that every standard library has.
    return a.Address().compare(b.Address()) <=> 0;
  }

 private:
  std::variant<std::string, AssetReference> _value;
};

}  // namespace engine
