#pragma once
// A scene with the root and the callback receiver, both bridges made by one simulated native library
// loaded with the documented remote defaults, and the ads helper registered as the loading flow does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/PelkoConstants.h"
#include "app/sdk/PelkoSdkHelper.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "content/config/RemoteConfigDefaults.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/messaging/IMessageHub.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace sdktest {

// Every message of type T published on the hub while it lives.
template <class T>
class HubRecorder {
 public:
  explicit HubRecorder(engine::IMessageHub& hub)
      : _subscription(hub.Subscribe<T>([this](const T& message) { seen.push_back(message); })) {}
  HubRecorder(const HubRecorder&) = delete;
  HubRecorder& operator=(const HubRecorder&) = delete;
  std::vector<T> seen;

 private:
  engine::Subscription _subscription;
};

// How many messages of type T went over the broadcast channel while it lives.
template <class T>
class BroadcastCounter {
 public:
  BroadcastCounter() : _subscription(engine::BroadcastChannel::Subscribe<T>([this](const T&) { ++count; })) {}
  BroadcastCounter(const BroadcastCounter&) = delete;
  BroadcastCounter& operator=(const BroadcastCounter&) = delete;
  int count = 0;

 private:
  engine::Subscription _subscription;
};

// Names of the commands (not the queries) the library received, in order.
inline std::vector<std::string> CommandNames(const quelmar::SimulatedNativeLibrary& library) {
  std::vector<std::string> names;
  for (const auto& record : library.Records()) {
    if (record.kind != "call") continue;
    const auto& name = record.name;
    if (name.rfind("Is", 0) == 0 || name.rfind("Get", 0) == 0 || name.rfind("AdMob", 0) == 0) continue;
    names.push_back(name);
  }
  return names;
}

inline std::vector<std::string> CallbackNames(const quelmar::SimulatedNativeLibrary& library) {
  std::vector<std::string> names;
  for (const auto& record : library.Records()) {
    if (record.kind == "callback") names.push_back(record.name);
  }
  return names;
}

class SdkTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    sim = quelmar::SimulatedNativeLibrary::Create(Eng());
    ASSERT_EQ(sim->LoadRemoteConfigDefaults(content::RemoteConfigDefaultsPath()), "");
    quelmar::GameSingleton::SetBridgeFactory([library = sim] { return library; });

    Eng().Scenes().RegisterScene("Sdk", [] {
      engine::SceneObject::Create("GameSingleton").AddComponent<quelmar::GameSingleton>();
      engine::SceneObject::Create("Receiver").AddComponent<quelmar::PelkoSdkHelper>();
    });
    Eng().Scenes().LoadScene("Sdk");
    root = &quelmar::GameSingleton::Instance();
    receiver = quelmar::PelkoSdkHelper::TryInstance();
    ASSERT_NE(receiver, nullptr);
    hub = &quelmar::ServiceLocator::Instance().Resolve<engine::IMessageHub>();
    ads = std::make_shared<quelmar::AdsHelper>(root->NativeBridgeShared());
    if (withAdsHelper) quelmar::ServiceLocator::Instance().Register<quelmar::AdsHelper>(ads);
    sim->ClearRecords();
    log.Clear();
  }

  // Posts a callback as the native library would; it is delivered in the next frame.
  void Deliver(const std::string& method, const std::string& payload = "") {
    Eng().NativeCallbacks().Post({std::string(quelmar::PelkoConstants::SDK_OBJECT_NAME), method, payload});
    RunFrames(1);
  }

  std::shared_ptr<quelmar::SimulatedNativeLibrary> sim;
  quelmar::GameSingleton* root = nullptr;
  quelmar::PelkoSdkHelper* receiver = nullptr;
  engine::IMessageHub* hub = nullptr;
  std::shared_ptr<quelmar::AdsHelper> ads;
  // Cleared by a fixture whose world is before the loading flow registered the ads helper.
  bool withAdsHelper = true;
};

}  // namespace sdktest
