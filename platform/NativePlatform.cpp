/*
 * Gives GameSingleton a factory for the chosen library: the phone's builds a new JNI bridge on
 * each call, the simulation's hands out one shared object. The enum chooses at run time, but
 * QUELMAR_WITH_JNI decides at compile time what Phone can do, so a build without JNI still accepts
 * Phone and passes a null factory.
 */
#include "platform/NativePlatform.h"

#include "app/core/GameSingleton.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/core/Log.h"

#if QUELMAR_WITH_JNI
#include "engine/device/Device.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidBrowser.h"
#include "platform/android/AndroidShareSheet.h"
#endif

namespace platform {

void InstallNativeLibrary(NativeLibrary library, std::weak_ptr<quelmar::SimulatedNativeLibrary> simulated) {
  switch (library) {
    case NativeLibrary::Phone:
#if QUELMAR_WITH_JNI
      quelmar::GameSingleton::SetBridgeFactory(
          []() -> std::shared_ptr<quelmar::IPelkoBridge> { return std::make_shared<android::AndroidBridge>(); });
      engine::Device::SetShareSheet(std::make_shared<android::AndroidShareSheet>());
      engine::Device::SetBrowser(std::make_shared<android::AndroidBrowser>());
#else
      engine::EngineLog::Error("This build has no JNI bridge; the app runs without a native library.");
      quelmar::GameSingleton::SetBridgeFactory(nullptr);
#endif
      return;
    // The factory holds only the weak pointer, so it does not prolong the library's life. Once the
    // owner lets go, or with the default argument, lock() yields null and so does the factory.
    case NativeLibrary::Simulated:
      // Both bridges of the app (the root's and the callback receiver's) reach the one simulated library.
      quelmar::GameSingleton::SetBridgeFactory(
          [simulated]() -> std::shared_ptr<quelmar::IPelkoBridge> { return simulated.lock(); });
      return;
  }
}

}  // namespace platform
