#pragma once
// A reference to a catalogue entry kept as data (a field set on a template), which loads itself.

#include <compare>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class AssetLoadHandle;

class AssetReference {
 public:
  AssetReference() = default;
  explicit AssetReference(std::string address) : _address(std::move(address)) {}

  // The address it refers to; empty for a reference that was never set.
  const std::string& RuntimeKey() const { return _address; }
  bool IsSet() const { return !_address.empty(); }

  // Starts a load of the entry in the current catalogue.
  AssetLoadHandle LoadAsync(std::optional<AssetType> expectedType = std::nullopt) const;

  friend bool operator==(const AssetReference&, const AssetReference&) = default;
  friend std::strong_ordering operator<=>(const AssetReference& a, const AssetReference& b) {
    return a._address.compare(b._address) <=> 0;
  }

 private:
  std::string _address;
};

}  // namespace engine
