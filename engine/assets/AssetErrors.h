#pragma once
// Why a load or an instantiation failed.

#include <stdexcept>
#include <string>

namespace engine {

// No entry at that address, or the entry's file is no longer where the manifest said.
class AssetNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The entry is of another type than the one asked for (a sound where an atlas was expected).
class AssetTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
