#include "app/views/CustomViewShowAds.h"

#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/sdk/messages/NetworkStateEvent.h"
#include "engine/core/Log.h"
#include "engine/messaging/IMessageHub.h"

namespace quelmar {

void CustomViewShowAds::ExtraActionOnVisible() {
  BaseCustomUIView::ExtraActionOnVisible();
  // Only the root's bridge knows the connection; without one there is nothing to ask, and calling the
  // device offline would be a guess.
  GameSingleton* root = GameSingleton::TryInstance();
  if (root == nullptr || !root->HasNativeBridge()) {
    engine::Log::Warning("[CustomViewShowAds] No native bridge; the connection is not checked");
    return;
  }
  if (root->NativeBridge().IsOnline()) return;
  ServiceLocator::Instance().Resolve<engine::IMessageHub>().Publish(NetworkStateEvent{this, false});
}

}  // namespace quelmar
