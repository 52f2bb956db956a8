// Fuzzes the payloads of the native library's callbacks: each input is delivered, through the engine's
// native-callback queue, to every callback name of the receiver, as the phone's library would post it.
// The first byte chooses the receiver's state (a full-screen native ad pending after the interstitial,
// the collapsed-ad reload delay of 0 or 1 s); the rest is the payload.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/PelkoConstants.h"
#include "app/sdk/PelkoSdkHelper.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppStorage.h"
#include "engine/tasks/UnobservedFailures.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/RecordingBridge.h"

namespace {

constexpr const char* CALLBACK_NAMES[] = {
    "OnVideoAdFailed",
    "OnVideoAdRewarded",
    "OnVideoRewardedWithCode",
    "OnShowInterAds",
    "OnLoginInComplete",
    "OnGetUserInfo",
    "OnGetUserInfoFailed",
    "OnRefCheckInSuccess",
    "OnRefCheckInFail",
    "OnGetRefDataSuccess",
    "OnGetRefDataFail",
    "OnNetworkAvailable",
    "OnNetworkLost",
    "OnDeviceShake",
    "OnShowOpenAds",
    "OnHideOpenAds",
    "OnAOAFailedToLoad",
    "OnAOAClosed",
    "OnRewardHidden",
    "OnNativeAdFailedToLoad",
    "OnNativeAdSmallFailedToLoad",
    "OnNativeAdClicked",
    "OnNativeAdImpression",
    "OnNativeAdCollapsibleClosed",
    "OnInterDisplayed",
    "OnInterHidden",
    "OnNativeAdFullScreenClosed",
    "ShowLastNativeAd",
    // A name the receiver does not know.
    "OnSomethingElse",
};

}  // namespace

// Counting a native impression writes nothing before the analytics record is loaded, but keep any stray
// write out of the user's data directory; the services' own records (the reminder series) are written
// there at each launch, in memory where the system allows.
static const std::filesystem::path& DataDirectory() {
  static const std::filesystem::path directory = fuzzsupport::ScratchDirectory("fuzz_sdk_callbacks");
  return directory;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t state = size > 0 ? data[0] : 0;
  std::string payload = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();

  auto bridge = std::make_shared<testsupport::RecordingBridge>();
  bridge->remoteInts[std::string(quelmar::PelkoSdkHelper::RK_TIME_RELOAD_COLLAPSE_NATIVE)] = (state >> 1) & 0x1;

  std::vector<engine::UnobservedFailure> failures;
  {
    engine::EngineOptions options;
    options.dataDirectory = DataDirectory();
    engine::Engine engine(std::move(options));
    quelmar::GameSingleton::SetBridgeFactory([bridge] { return bridge; });
    engine.Scenes().RegisterScene("Launch", [] {
      engine::SceneObject::Create("GameSingleton").AddComponent<quelmar::GameSingleton>();
      engine::SceneObject::Create("Receiver").AddComponent<quelmar::PelkoSdkHelper>();
    });
    engine.Scenes().LoadScene("Launch");
    quelmar::ServiceLocator::Instance().Register<quelmar::AdsHelper>(std::make_shared<quelmar::AdsHelper>(bridge));
    quelmar::GameSingleton::Instance().PendingShowNativeAfterInter = (state & 0x1) != 0;

    const std::string receiver(quelmar::PelkoConstants::SDK_OBJECT_NAME);
    for (const char* name : CALLBACK_NAMES) {
      engine.NativeCallbacks().Post({receiver, name, payload});
      engine.RunFrame();
    }
    // Long enough for a collapsed native ad's reload routine (its delay is the remote value, 0 or 1 s) to
    // fire, and no longer: each frame costs the run time.
    engine.RunFor(static_cast<double>((state >> 1) & 0x1) + 0.1);
    engine.Scenes().DestroyAll();
    failures = engine::UnobservedFailures::Take();
  }

  // A payload must never make async work fail behind the app's back.
  if (!failures.empty()) {
    std::fprintf(stderr, "fuzz_sdk_callbacks: unobserved failure: %s\n", failures.front().message.c_str());
    std::abort();
  }
  return 0;
}
