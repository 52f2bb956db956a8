#pragma once
// The view layer as the root composes it: a root object whose creation registers the message hub,
// analytics and the view controller, over a recording bridge and a fresh data directory, plus the popup
// templates of PopupTestSupport.

#include <memory>
#include <string>

#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/views/SimpleViewController.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/messaging/IMessageHub.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/AppStorage.h"
#include "support/RecordingBridge.h"
#include "tests/app/views/PopupTestSupport.h"
#include "tests/engine/storage/TempDirectory.h"

namespace viewstest {

class ViewLayerTest : public PopupLayerTest {
 protected:
  void SetUp() override {
    PopupLayerTest::SetUp();
    engine::AppStorage::OpenIn(engine::Engine::Current(), dataDir.Path());
    quelmar::GameSingleton::SetBridgeFactory([shared = bridge] { return shared; });
    engine::SceneObject::Create("GameSingleton").AddComponent<quelmar::GameSingleton>();
    controller = &quelmar::ServiceLocator::Instance().Resolve<quelmar::SimpleViewController>();
    hub = &quelmar::ServiceLocator::Instance().Resolve<engine::IMessageHub>();
    bridge->Clear();
  }

  // The device's connectivity changes: the bridge answers it from now on, and the app is told.
  void SetOnline(bool online) {
    bridge->online = online;
    hub->Publish(quelmar::NetworkStateEvent{this, online});
  }
  // Only the report: the bridge's answer stays as it was.
  void ReportOnline(bool online) { hub->Publish(quelmar::NetworkStateEvent{this, online}); }

  // Live scene objects with this name.
  int CountObjects(const std::string& name) {
    int count = 0;
    Eng().Scenes().ForEachObject([&](engine::SceneObject& object) {
      if (object.Name() == name && !object.IsDestroyed()) ++count;
    });
    return count;
  }

  // The frames of the "switch_frame" events sent so far.
  std::vector<std::string> SwitchedFrames() const {
    std::vector<std::string> frames;
    for (const auto& event : bridge->EventsNamed("switch_frame")) frames.push_back(event.parameters.at("Name"));
    return frames;
  }

  engine::TempDirectory dataDir;
  std::shared_ptr<testsupport::RecordingBridge> bridge = std::make_shared<testsupport::RecordingBridge>();
  quelmar::SimpleViewController* controller = nullptr;
  engine::IMessageHub* hub = nullptr;
};

}  // namespace viewstest
