#pragma once
// A device facility (share sheet, browser, clipboard) could not do what it was asked.

#include <stdexcept>
#include <string>

namespace engine {

class DeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
