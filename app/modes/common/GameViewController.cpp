/*
 * Runs a gun or bomb game screen from opening to going back. The registered opening step hands the
 * chosen item to Init, which announces it and loads its visual a frame later. Showing the view
 * raises the in-game flag, subscribes to the ad signals and counts the play; hiding it undoes this
 * and releases the visual. The back path, with or without an interstitial, ends in ShowBackView,
 * which returns to the item list. Show, hide and load failures are logged here instead of reaching
 * the caller.
 */
#include "app/modes/common/GameViewController.h"

#include <exception>
#include <string_view>
#include <utility>

#include "app/assets/AssetLoader.h"
#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/core/TimingHelper.h"
#include "app/core/UIButtonExtensions.h"
#include "app/home/GameViewInitializers.h"
#include "app/home/PreviewSelectItemViewController.h"
#include "app/modes/common/ShowAdsInGameView.h"
#include "app/modes/common/UseGunEvent.h"
#include "app/sdk/AdsHelper.h"
#include "app/services/analytics/AnalyticDataController.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {
namespace {

constexpr std::string_view LOG_PREFIX = "[GameViewController] ";

// Throws when the root is absent, so it is called only inside a RunStep, which turns that into a
// log line. The back button uses TryInstance instead because it can go on without a root.
GameSingleton& Root() {
  GameSingleton* root = GameSingleton::TryInstance();
  if (root == nullptr) throw engine::InvalidOperationError("GameSingleton is not loaded");
  return *root;
}

std::string Describe(std::exception_ptr failure) {
  // An exception_ptr cannot be read directly, so it is rethrown to reach the text; a thrown value
  // that is not a std::exception gets the fixed wording.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown failure";
  }
}

// Runs one step of a show or hide; a failing step is logged with what it was doing and the rest go on.
template <typename Step>
bool RunStep(std::string_view what, Step&& step) {
  try {
    step();
    return true;
  } catch (...) {
    // The exception stops at this line, which is what lets OnHideView carry on with its remaining
    // steps.
    engine::Log::Error(std::string(LOG_PREFIX) + std::string(what) + ": " + Describe(std::current_exception()));
    return false;
  }
}

// True once the controller, its object or an object above it is to be destroyed.
bool IsGoing(const engine::Component& component) {
  if (component.IsDestroyed()) return true;
  // Starts at the component's own object and ends after the root, whose parent is null.
  for (const engine::SceneObject* node = &component.Object(); node != nullptr; node = node->Parent()) {
    if (node->IsDestroyed()) return true;
  }
  return false;
}

// The step runs long after this function returns, so mode and type are captured by value. Opening
// item 3 in Bomb mode, for example, calls Init with id 3 and type BOMB.
void RegisterOpeningStep(ModeType mode, SoundType type) {
  GameViewInitializers::Register(mode, [mode, type](engine::View& gameView, const SelectItemCellData& item) {
    auto* controller = gameView.Object().GetComponent<GameViewController>();
    if (controller == nullptr) {
      engine::Log::Error(std::string(LOG_PREFIX) + "The game view '" + gameView.Object().Name() +
                         "' has no GameViewController; item " + std::to_string(item.ItemIndex) + " of mode " +
                         std::to_string(static_cast<int>(mode)) + " is not opened");
      return;
    }
    quelmar::SoundConfig config;
    config.id = item.ItemIndex;
    config.type = type;
    controller->Init(config);
  });
}

}  // namespace

void GameViewController::RegisterOpeningSteps() {
  RegisterOpeningStep(ModeType::Gun, SoundType::GUN);
  RegisterOpeningStep(ModeType::Bomb, SoundType::BOMB);
}

// The show, hide and back handlers are wired only when a view sits on the same object; the derived
// class's hook runs either way.
void GameViewController::OnCreated() {
  if (auto* view = GetComponent<engine::View>()) {
    ViewRef = engine::WeakRef(*view);
    _showListener = view->onShowBegin.Subscribe(Scope().Bind([this] { OnShowView(); }));
    _hideListener = view->onHideBegin.Subscribe(Scope().Bind([this] { OnHideView(); }));
    if (auto button = backButton.lock()) {
      UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerClick,
                                        Scope().Bind([this] { OnBackButtonClicked(); }));
    }
  } else {
    engine::Log::Warning(std::string(LOG_PREFIX) + "'" + Object().Name() +
                         "' has no view component; the game view stays inert");
  }
  OnGameViewCreated();
}

void GameViewController::OnDestroyed() {
  // The view's events are let go before the derived hook, so no show or hide can arrive while the
  // derived class tears down.
  _showListener.Dispose();
  _hideListener.Dispose();
  _compositeDisposable.reset();
  OnGameViewDestroyed();
}

void GameViewController::OnShowView() {
  // Base and derived work are separate steps, so a failure here does not keep OnShowGameView from
  // running. Within this step, a throw from ActionOnShow means the play is not counted.
  RunStep("show", [this] {
    if (!_compositeDisposable) _compositeDisposable.emplace();
    ActionOnShow();
    auto& analytics = ServiceLocator::Instance().Resolve<AnalyticDataController>();
    analytics.CountPlayedGame();
    if (!analytics.IsPassFirstGameplay()) analytics.SetIsPassFirstGameplay(true);
  });
  RunStep("show of the derived view", [this] { OnShowGameView(); });
}

void GameViewController::ActionOnShow() {
  // OnHideView clears the group but leaves it in place, so later shows fill the same one again.
  if (!_compositeDisposable) _compositeDisposable.emplace();
  GameSingleton& root = Root();
  root.InGameView = true;
  _compositeDisposable->Add(engine::BroadcastChannel::Subscribe<ShowAdsInGameView>(
      Scope().Bind([this](const ShowAdsInGameView&) { RunStep("ShowAdsInGameView", [this] { ShowAds(); }); })));
  ServiceLocator::Instance().Resolve<SimpleViewController>().ShowMiniLoading();
  // Only a false value acts: the ads go up when no full-screen content is showing.
  _compositeDisposable->Add(root.IsShowingFullScreen.Subscribe(Scope().Bind([this](const bool& showingFullScreen) {
    if (!showingFullScreen) ShowAds();
  })));
}

void GameViewController::OnHideView() {
  // Each step stands alone: whatever fails, the visual, the ads and the show's subscriptions are let go.
  RunStep("hide", [] { Root().InGameView = false; });
  RunStep("RecycleObject", [this] { RecycleObject(); });
  RunStep("HideAds", [this] { HideAds(); });
  RunStep("stop sound effects", [] { engine::SoundManager::Instance().StopAllEffects(); });
  if (_compositeDisposable) _compositeDisposable->Clear();
  // Runs last, when the visual has been recycled and the subscriptions cleared, so a derived class
  // must not count on the toy here.
  RunStep("hide of the derived view", [this] { OnHideGameView(); });
}

void GameViewController::RecycleObject() {
  // Cleans by the tag SpawnToy loads under, so the visual goes without this class keeping a
  // pointer to it.
  ServiceLocator::Instance().Resolve<AssetLoader>().CleanAssetWithTag(AssetTag::GameplayScene);
  ToyController.reset();
}

void GameViewController::ShowAds() {
  _gameplayAdsHelper = ServiceLocator::Instance().ResolveShared<AdsHelper>();
  _gameplayAdsHelper->ShowStaticAds(AdsHelper::AD_BANNER);
  _gameplayAdsHelper->ShowNativeAdsByRemoteKey(GameConstants::RK_NATIVE_INGAME);
}

void GameViewController::HideAds() {
  _gameplayAdsHelper = ServiceLocator::Instance().ResolveShared<AdsHelper>();
  _gameplayAdsHelper->HideStaticAds();
}

void GameViewController::OnBackButtonClicked() {
  // A further tap while the lock is held is dropped, so one press cannot start two interstitials
  // or two returns.
  if (!ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_SYSTEM, "", BACK_LOCK_SECONDS)) {
    return;
  }
  GameSingleton* root = GameSingleton::TryInstance();
  const std::string key(GameConstants::RK_INTER_INGAME_CATEGORY);
  // The tests run in this order because each needs the one before it; with no root, no bridge or
  // the remote switch off, the player goes back without an ad.
  if (root == nullptr || !root->HasNativeBridge() || !root->NativeBridge().GetRemoteConfigBoolValue(key)) {
    ShowBackView();
    return;
  }
  // The continuation may run after this view is gone (a scene reload during the interstitial).
  RunStep("back", [&] {
    ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE,
                                                                 Scope().Bind([this] { ShowBackView(); }), key);
  });
}

void GameViewController::ShowBackView() {
  const std::string previewName(GameConstants::SELECT_PREVIEW_VIEW_NAME);
  engine::View* preview = ServiceLocator::Instance().Resolve<SimpleViewController>().GetView(previewName);
  auto* list = preview != nullptr ? preview->Object().GetComponent<PreviewSelectItemViewController>() : nullptr;
  if (list == nullptr) {
    // Hiding first would leave an empty screen with nowhere to go.
    engine::Log::Error(std::string(LOG_PREFIX) + "The view '" + previewName +
                       "' or its item list is not registered; the game view stays");
    return;
  }
  if (auto view = ViewRef.lock()) view->Hide();
  // The mode is set before the list is shown, so it opens on the items of the mode just left.
  list->SetMode(Mode());
  preview->Show();
}

// The type is written with its namespace because the member of the same name hides it inside the
// class.
void GameViewController::Init(const quelmar::SoundConfig& soundConfig) {
  SoundConfig = soundConfig;
  engine::BroadcastChannel::Publish(UseGunEvent{soundConfig.type, soundConfig.id});
  // The config is copied into the callback, as the caller's object may be gone by the next frame.
  TimingHelper::WaitNextFrameThenInvoke(
      [this, soundConfig] {
        if (!IsGoing(*this)) SpawnToy(soundConfig).Forget();
      },
      Scope().Token());
}

// Takes the config by value because a coroutine can outlive its caller's reference.
engine::Task<void> GameViewController::SpawnToy(quelmar::SoundConfig soundConfig) {
  const std::string address = PathLoadVisual();
  try {
    engine::SceneObject* instance = co_await AssetLoader::KeepFor(
        Scope().Token(), ServiceLocator::Instance().Resolve<AssetLoader>().InstantiateAssetAsyncU(
                             engine::AssetKey(address), AssetTag::GameplayScene, engine::Vec3{0, 0, 0}, nullptr));
    // Tested again after the wait, since the view can be destroyed while the load is running.
    if (IsGoing(*this)) {
      // The view went while the visual loaded: nothing would ever release the visual.
      if (instance != nullptr) instance->Destroy();
      co_return;
    }
    // This throw and the one for a missing component land in the catch below and become one log
    // line with the address.
    if (instance == nullptr) throw engine::InvalidOperationError("'" + address + "' gave no object");
    // The visual lives at the scene's roots; scripts reach it through the view.
    Object().AddLinkedObject(instance->shared_from_this());
    auto* toy = instance->GetComponent<quelmar::ToyController>();
    if (toy == nullptr) throw engine::InvalidOperationError("'" + address + "' has no ToyController");
    ToyController = engine::WeakRef(*toy);
    toy->Init(soundConfig);
    // Comes after the toy's Init, so the loading cover raised by ActionOnShow stays until the toy
    // is set up.
    ServiceLocator::Instance().Resolve<SimpleViewController>().HideMiniLoading();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string(LOG_PREFIX) + "SpawnToy '" + address + "': " + error.what());
  }
}

}  // namespace quelmar
