#pragma once
// The one place that decides which native library the app talks to: the phone's, through the JNI bridge,
// with sharing and web links through Android intents; or, on the desktop and in the headless runner, the
// simulated library (the desktop's own share sheet, browser and clipboard are the window's business).

#include <memory>

namespace quelmar {
class SimulatedNativeLibrary;
}

namespace platform {

enum class NativeLibrary { Phone, Simulated };

// This build's choice: Phone on Android, Simulated everywhere else.
constexpr NativeLibrary BuildNativeLibrary() {
#if defined(__ANDROID__)
  return NativeLibrary::Phone;
#else
  return NativeLibrary::Simulated;
#endif
}

// Makes `library` the one the app's bridges reach (GameSingleton's bridge factory). For Phone it also
// installs the phone's share sheet and browser; `simulated` is used for Simulated only, and the app's
// bridges reach it while it lives. A build without the JNI bridge cannot choose Phone: that is logged as
// an error and the app runs without a native library.
void InstallNativeLibrary(NativeLibrary library, std::weak_ptr<quelmar::SimulatedNativeLibrary> simulated = {});

}  // namespace platform
