#pragma once
// Message-hub message: the text payload of a login, user-information or referral callback of the native library.

#include <string>

namespace quelmar {

struct PelkoSdkCallbackMessage {
  // Who published it; compared by identity, never dereferenced.
  const void* Sender = nullptr;
  std::string Content;
};

}  // namespace quelmar
