/*
 * Runs the stun gun screen around two pieces of state, the energy left and whether the trigger is
 * held. Init or a tap in the strip picks the item, starts its loads (sound, picture, then the
 * taser object) and refills the energy. While the trigger is held, OnFrame drains the energy and
 * fires ticks until Deplete ends the hold and Recharge starts over. The loads are not waited for,
 * so each carries a generation number and drops its result once a newer load or a hide has moved
 * that number on.
 */
#include "app/modes/taser/TaserGameView.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "app/assets/AddressableLoader.h"
#include "app/assets/AssetGroup.h"
#include "app/assets/AssetLoader.h"
#include "app/assets/AssetTag.h"
#include "app/core/ButtonGuardClickHandler.h"
#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/core/UIButtonExtensions.h"
#include "app/home/GameViewInitializers.h"
#include "app/home/PreviewSelectItemViewController.h"
#include "app/modes/common/AtlasSpriteHelper.h"
#include "app/modes/taser/TaserController.h"
#include "app/sdk/AdsHelper.h"
#include "app/sdk/IPelkoBridge.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/media/HapticsPlayer.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/EventRouter.h"

namespace quelmar {

const std::array<float, TaserGameView::ITEM_COUNT> TaserGameView::ItemTickDelays = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f,
                                                                                    0.1f, 0.1f, 0.1f, 0.1f, 0.1f};

namespace {

constexpr const char* LOG_PREFIX = "[TaserGameView] ";

// Indices 0 to 9 are valid. Anything else would read outside the array, so 10, for example, logs a
// warning and gets 0.1 s.
float TickDelayOf(std::int32_t itemIndex) {
  if (itemIndex < 0 || itemIndex >= TaserGameView::ITEM_COUNT) {
    engine::Log::Warning(std::string(LOG_PREFIX) + "No tick interval for item " + std::to_string(itemIndex) +
                         "; the first item's is used");
    return TaserGameView::ItemTickDelays[0];
  }
  return TaserGameView::ItemTickDelays[static_cast<std::size_t>(itemIndex)];
}

// The torch spacing is measured on this real-time clock, not on the frame delta that drains the
// energy.
double UnscaledNow() { return engine::Engine::Current().GetTime().RealtimeSinceStartup(); }

}  // namespace

std::string TaserGameView::TemplateAddress(std::int32_t itemIndex) { return "Taser " + std::to_string(itemIndex + 1); }

std::string TaserGameView::ZapSoundAddress(std::int32_t itemIndex) {
  return "Assets/SFX/Taser/Taser_" + std::to_string(itemIndex + 1) + ".wav";
}

// Null when there is no root or it has no bridge; callers then behave as if the remote switches
// were off.
IPelkoBridge* TaserGameView::Bridge() {
  GameSingleton* root = GameSingleton::TryInstance();
  return root != nullptr && root->HasNativeBridge() ? &root->NativeBridge() : nullptr;
}

void TaserGameView::RegisterGameViewStep() {
  // The step captures nothing and finds the component on the view it is handed, so it does not
  // depend on the instance that registered it.
  GameViewInitializers::Register(ModeType::StunGun, [](engine::View& gameView, const SelectItemCellData& item) {
    if (auto* taser = gameView.Object().GetComponent<TaserGameView>()) taser->Init(item.ItemIndex);
  });
}

void TaserGameView::OnCreated() {
  RegisterGameViewStep();
  if (auto* view = GetComponent<engine::View>()) {
    _viewRef = engine::WeakRef(*view);
    // These two listeners last as long as the component, while the subscriptions made in
    // OnShowView last for one showing.
    _showListener = view->onShowBegin.Subscribe(Scope().Bind([this] { OnShowView(); }));
    _hideListener = view->onHideBegin.Subscribe(Scope().Bind([this] { OnHideView(); }));
  }
  if (auto trigger = triggerButton.lock()) {
    // The trigger needs both edges of the press, because the time between them is the hold; the
    // other buttons need just a click.
    UIButtonExtensions::AddClickEvent(*trigger, engine::TriggerKind::PointerDown,
                                      Scope().Bind([this] { OnTriggerDown(); }));
    UIButtonExtensions::AddClickEvent(*trigger, engine::TriggerKind::PointerUp,
                                      Scope().Bind([this] { OnTriggerUp(); }));
  }
  if (auto recharge = rechargeButton.lock()) {
    UIButtonExtensions::AddClickEvent(*recharge, engine::TriggerKind::PointerClick,
                                      Scope().Bind([this] { OnRechargeClicked(); }));
  }
  if (auto back = backButton.lock()) {
    UIButtonExtensions::AddClickEvent(*back, engine::TriggerKind::PointerClick,
                                      Scope().Bind([this] { OnBackClicked(); }));
  }
}

void TaserGameView::OnDestroyed() {
  _showListener.Dispose();
  _hideListener.Dispose();
  _disposable.reset();
  StopZapSound();
}

engine::SceneObject* TaserGameView::TaserInstance() const {
  auto instance = _taserInstance.lock();
  // Locking is not enough: a destroyed object can still be kept alive by another owner, so callers
  // get null for that case too.
  return instance && !instance->IsDestroyed() ? instance.get() : nullptr;
}

TaserController* TaserGameView::Controller() const {
  auto controller = _taserController.lock();
  return controller && !controller->IsDestroyed() ? controller.get() : nullptr;
}

// Setup and Recharge may finish in either order. A taser that arrives later finds energy above
// zero and stays visible, and one that is already there is activated by Recharge.
void TaserGameView::Init(std::int32_t itemIndex) {
  _currentItemIndex = itemIndex;
  _tickInterval = TickDelayOf(itemIndex);
  Setup(itemIndex).Forget();
  Recharge(false);
}

engine::Task<void> TaserGameView::Setup(std::int32_t itemIndex) { return RunSetup(itemIndex); }

engine::Task<void> TaserGameView::RunSetup(std::int32_t itemIndex) {
  engine::Task<void> load;
  { load = LoadItem(itemIndex); }
  co_await load;
  // The component may have been destroyed during the wait, so its members must not be touched
  // before this check.
  if (IsDestroyed()) co_return;
  if (auto strip = gameplaySelectItemScroller.lock()) strip->SetData(ModeType::StunGun, itemIndex).Forget();
}

engine::Task<void> TaserGameView::LoadItem(std::int32_t itemIndex) {
  // Dropped before the load starts, so a press in the meantime cannot play the previous item's
  // sound.
  _activeAudioClip.reset();
  // With the counter at 4, this load runs as 5, and a load still holding 4 fails its next
  // IsCurrentLoad check.
  return RunLoadItem(itemIndex, ++_loadGeneration);
}

engine::Task<void> TaserGameView::RunLoadItem(std::int32_t itemIndex, std::uint64_t load) {
  auto clip =
      co_await AddressableLoader::LoadAssetAsync<engine::SoundClip>(ZapSoundAddress(itemIndex), AssetGroup::TaserView);
  {
    // Another item or a hide may have come during the wait; storing the clip then would overwrite
    // the newer item's sound.
    if (IsDestroyed() || !IsCurrentLoad(load)) co_return;
    _activeAudioClip = std::move(clip);
  }
  // Preview numbers start at one, so item index 2 asks for preview 3.
  auto sprite =
      co_await AtlasSpriteHelper::GetItemPreviewSprite(ModeType::StunGun, itemIndex + 1, AssetGroup::UI_Common);
  {
    if (IsDestroyed() || !IsCurrentLoad(load)) co_return;
    for (const auto& weak : itemImages) {
      if (auto image = weak.lock()) image->SetSprite(sprite, true);
    }
  }
  // Passes on its own number rather than the current one, so a load overtaken here is still
  // recognised as old.
  co_await RunSpawnTaser(itemIndex, load);
}

// Borrows the current generation without starting a new one, so running loads stay valid and a
// later LoadItem or hide still cancels this spawn.
engine::Task<void> TaserGameView::SpawnTaser(std::int32_t itemIndex) {
  return RunSpawnTaser(itemIndex, _loadGeneration);
}

engine::Task<void> TaserGameView::RunSpawnTaser(std::int32_t itemIndex, std::uint64_t load) {
  try {
    {
      if (IsDestroyed()) co_return;
      // The old taser goes before the new one is requested. Until that arrives TaserInstance() and
      // Controller() return null, which their callers check for.
      if (engine::SceneObject* old = TaserInstance()) old->Destroy();
      _taserInstance.reset();
      _taserController.reset();
    }
    engine::SceneObject* instance = co_await AssetLoader::KeepFor(
        Scope().Token(), ServiceLocator::Instance().Resolve<AssetLoader>().InstantiateAssetAsyncU(
                             TemplateAddress(itemIndex), AssetTag::GameplayScene, SPAWN_POSITION, nullptr));
    if (instance == nullptr) co_return;
    // A taser for a view that has gone, hidden or moved on to another item would stay on screen.
    if (IsDestroyed() || !IsCurrentLoad(load)) {
      instance->Destroy();
      co_return;
    }
    // Two spawns can share a generation through SpawnTaser; the later arrival replaces the earlier
    // one, so one taser remains.
    if (engine::SceneObject* other = TaserInstance(); other != nullptr && other != instance) other->Destroy();
    _taserInstance = instance->Weak();
    // Scripts reach the spawned taser through the view ("TaserGameView/Taser 3/...").
    Object().AddLinkedObject(instance->shared_from_this());
    auto* controller = instance->GetComponent<TaserController>();
    if (controller != nullptr) {
      _taserController = engine::WeakRef(*controller);
      controller->SetActiveFx(false);
    }
    // Emptied while it was on its way: it stays put away until the recharge.
    if (_powerValue <= 0.0f) instance->SetActive(false);
    // A taser without its controller is still kept and shown; it merely has no arcs to switch.
    if (controller == nullptr) {
      engine::Log::Error(std::string(LOG_PREFIX) + "'" + TemplateAddress(itemIndex) + "' has no TaserController");
    }
  } catch (const std::exception& error) {
    engine::Log::Error(error.what());
  }
}

void TaserGameView::Recharge(bool showAd) {
  _powerValue = FULL_POWER_SECONDS;
  // Zero makes the first tick fire on the first held frame instead of one interval later.
  _tickDelay = 0.0f;
  if (auto panel = rechargePanel.lock()) panel->SetActive(false);
  if (auto trigger = triggerButton.lock()) trigger->Object().SetActive(true);
  SetHoldUiMinimal(false);
  if (engine::SceneObject* instance = TaserInstance()) instance->SetActive(true);
  // Takes down the ad that Deplete may have put up before ShowAds brings the usual ones. The
  // helper is null until ShowAds or HideAds has run once.
  if (_adsHelper) _adsHelper->HideStaticAds();
  if (showAd) ShowAds();
}

void TaserGameView::ShowAds() {
  _adsHelper = ServiceLocator::Instance().ResolveShared<AdsHelper>();
  _adsHelper->ShowStaticAds(AdsHelper::AD_BANNER);
  _adsHelper->ShowNativeAdsByRemoteKey(GameConstants::RK_NATIVE_INGAME);
}

void TaserGameView::HideAds() {
  _adsHelper = ServiceLocator::Instance().ResolveShared<AdsHelper>();
  _adsHelper->HideStaticAds();
}

void TaserGameView::OnShowView() {
  // Clearing a group left from an earlier showing keeps a second show without a hide from
  // subscribing twice, which would handle each tap twice.
  if (_disposable) {
    _disposable->Clear();
  } else {
    _disposable.emplace();
  }
  _disposable->Add(engine::EventRouter::Default().Subscribe<ClickToItemEvent>(
      Scope().Bind([this](const ClickToItemEvent& event) { OnClickToItem(event); })));
  _gameplayContentSwitchCount = 0;
  EnsureFlashRendererReady();
  SetFlashAlpha(0.0f);
  SetHoldUiMinimal(false);
  if (GameSingleton* root = GameSingleton::TryInstance()) {
    root->InGameView = true;
    // Brings the screen's ads back when a full-screen display is reported as over.
    _disposable->Add(root->IsShowingFullScreen.Subscribe(Scope().Bind([this](const bool& showingFullScreen) {
      if (!showingFullScreen) ShowAds();
    })));
  }
}

void TaserGameView::OnHideView() {
  StopFlashOverlay();
  engine::HapticsPlayer::Instance().Stop();
  SetHoldUiMinimal(false);
  // A finger still on the trigger when the view goes (the back key) must not leave the zap looping.
  if (_isHold) {
    StopZapSound();
    _isHold = false;
  }
  if (GameSingleton* root = GameSingleton::TryInstance()) root->InGameView = false;
  if (engine::SceneObject* instance = TaserInstance()) instance->Destroy();
  _taserInstance.reset();
  _taserController.reset();
  // Loads still on their way belong to the screen that is going.
  ++_loadGeneration;
  // Dropped before HideAds below, so a full-screen change after the hide cannot put the ads up
  // again.
  if (_disposable) {
    _disposable->Dispose();
    _disposable.reset();
  }
  // Like the other game views, the screen's sounds go with it; the next show loads them again.
  _activeAudioClip.reset();
  // The clip reference is reset first, so this view holds nothing from the group when it is
  // released.
  AddressableLoader::ForceReleaseGroup(AssetGroup::TaserView);
  HideAds();
}

// Handle 0 means no loop is running, so release, depletion, hide and destruction can call this in
// any order.
void TaserGameView::StopZapSound() {
  if (_activeAudioClipSource != 0) {
    engine::SoundManager::Instance().Stop(_activeAudioClipSource);
    _activeAudioClipSource = 0;
  }
}

void TaserGameView::OnTriggerDown() {
  _isHold = true;
  SetHoldUiMinimal(true);
  // Overwriting the handle of a running loop would leave no way to stop it.
  StopZapSound();
  _activeAudioClipSource = engine::SoundManager::Instance().PlayLoop(_activeAudioClip);
  if (TaserController* controller = Controller()) controller->SetActiveFx(true);
}

void TaserGameView::OnTriggerUp() {
  StopZapSound();
  if (TaserController* controller = Controller()) controller->SetActiveFx(false);
  _isHold = false;
  StopFlashOverlay();
  engine::HapticsPlayer::Instance().Stop();
  // After a depletion Deplete has already brought these controls back, so nothing is left to
  // restore.
  if (_powerValue > 0.0f) SetHoldUiMinimal(false);
}

void TaserGameView::OnFrame() {
  // Stepped before the tick, so a flash started in this frame is drawn at full alpha first.
  StepFlashFade();
  if (!_isHold || !(_powerValue > 0.0f)) return;
  const auto delta = static_cast<float>(GetEngine().GetTime().DeltaTime());
  _powerValue -= delta;
  _tickDelay -= delta;
  // At most one tick per frame, and the overshoot is not carried over. With a 0.1 s interval and
  // 0.04 s frames the delay runs 0.06, 0.02, -0.02, so ticks come every third frame, 0.12 s apart.
  if (_tickDelay <= 0.0f) OnTick();
  // Reached once per charge: from the next frame on the energy check above returns early.
  if (_powerValue <= 0.0f) Deplete();
}

void TaserGameView::Deplete() {
  // Ends the hold from the code's side, as the finger may still be down when the energy runs out.
  _isHold = false;
  StopFlashOverlay();
  engine::HapticsPlayer::Instance().Stop();
  SetHoldUiMinimal(false);
  if (auto panel = rechargePanel.lock()) panel->SetActive(true);
  // The panel's dim would let the trigger's words show through: an empty taser has no trigger to offer.
  if (auto trigger = triggerButton.lock()) trigger->Object().SetActive(false);
  // Put away rather than destroyed, so Recharge can show the same object again without a load.
  if (engine::SceneObject* instance = TaserInstance()) instance->SetActive(false);
  IPelkoBridge* bridge = Bridge();
  // The recharge ad replaces the current one only if the remote switch is on and ShowAds or
  // HideAds has already fetched the helper.
  if (bridge != nullptr && bridge->GetRemoteConfigBoolValue(std::string(GameConstants::RK_NATIVE_RECHARGE)) &&
      _adsHelper) {
    _adsHelper->HideStaticAds();
    _adsHelper->ShowStaticAds(AdsHelper::AD_NATIVE_FREE_MEDIUM);
  }
  if (_activeAudioClipSource != 0 && engine::SoundManager::Instance().IsPlaying(_activeAudioClipSource)) {
    StopZapSound();
    if (TaserController* controller = Controller()) controller->SetActiveFx(false);
  }
}

void TaserGameView::OnTick() {
  _tickDelay = _tickInterval;
  PlayTickHaptics();
  TryPulseDeviceTorch();
  if (auto overlay = flashEffectRenderer.lock()) {
    SetFlashAlpha(1.0f);
    // An interval of 0.1 s gives a fade of 0.08 s, which leaves 0.02 s without a flash before the
    // next tick is due.
    _flashFadeDuration = TICK_EFFECT_SHARE * _tickInterval;
    _flashFadeLeft = _flashFadeDuration;
  }
}

void TaserGameView::PlayTickHaptics() {
  engine::HapticsPlayer::Instance().Play(HAPTIC_AMPLITUDE, HAPTIC_FREQUENCY, TICK_EFFECT_SHARE * _tickInterval);
}

void TaserGameView::TryPulseDeviceTorch() {
  const double now = UnscaledNow();
  if (now < _nextDeviceTorchTime) return;
  // For a 0.1 s interval the spacing becomes 0.12 s: a tick at 0 pulses, one at 0.1 is skipped and
  // one at 0.2 pulses again. The time is kept across releases, so quick presses cannot get round
  // the spacing.
  _nextDeviceTorchTime = now + std::max(_tickInterval, MIN_TORCH_SPACING_SECONDS);
  if (IPelkoBridge* bridge = Bridge()) bridge->ActiveFlashLight();
}

void TaserGameView::StepFlashFade() {
  if (_flashFadeLeft <= 0.0) return;
  _flashFadeLeft -= GetEngine().GetTime().UnscaledDeltaTime();
  // Alpha is the share of the fade still left: 0.06 s of 0.08 s gives 0.75. The duration test
  // prevents a division by zero.
  const double alpha = _flashFadeLeft > 0.0 && _flashFadeDuration > 0.0 ? _flashFadeLeft / _flashFadeDuration : 0.0;
  if (_flashFadeLeft <= 0.0) _flashFadeLeft = 0.0;
  SetFlashAlpha(static_cast<float>(alpha));
}

void TaserGameView::EnsureFlashRendererReady() {
  // The overlay covers the whole scene: it must never take the finger off the trigger.
  if (auto overlay = flashEffectRenderer.lock()) overlay->hitTestTarget = false;
}

void TaserGameView::SetFlashAlpha(float alpha) {
  // The overlay is hidden through its alpha alone; its object stays active.
  if (auto overlay = flashEffectRenderer.lock()) overlay->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
}

void TaserGameView::StopFlashOverlay() {
  _flashFadeLeft = 0.0;
  SetFlashAlpha(0.0f);
}

// Minimal means put away: the flag is inverted once and applied to the back button, the strip and
// the pictures alike.
void TaserGameView::SetHoldUiMinimal(bool minimal) {
  const bool active = !minimal;
  if (auto back = backButton.lock()) back->Object().SetActive(active);
  if (auto strip = gameplaySelectItemScroller.lock()) strip->Object().SetActive(active);
  for (const auto& weak : itemImages) {
    if (auto image = weak.lock()) image->Object().SetActive(active);
  }
}

void TaserGameView::OnRechargeClicked() {
  IPelkoBridge* bridge = Bridge();
  const std::string key(GameConstants::RK_INTER_CHARGE_INGAME);
  // Without a bridge or with the switch off the refill is immediate. Otherwise it is the
  // continuation of the interstitial, which also runs when none is shown, so the user is not left
  // with an empty taser.
  if (bridge == nullptr || !bridge->GetRemoteConfigBoolValue(key)) {
    Recharge(true);
    return;
  }
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE,
                                                               Scope().Bind([this] { Recharge(true); }), key);
}

void TaserGameView::OnBackClicked() {
  // A tap refused by the lock is dropped here, before an interstitial or the change of view can
  // start a second time.
  if (!ButtonGuardClickHandler::Instance().TryLockGroup(ButtonGuardClickHandler::GROUP_SYSTEM, "",
                                                        ButtonGuardClickHandler::TAP_LOCK_SECONDS)) {
    return;
  }
  IPelkoBridge* bridge = Bridge();
  const std::string key(GameConstants::RK_INTER_INGAME_CATEGORY);
  if (bridge == nullptr || !bridge->GetRemoteConfigBoolValue(key)) {
    ShowBackView();
    return;
  }
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE,
                                                               Scope().Bind([this] { ShowBackView(); }), key);
}

void TaserGameView::ShowBackView() {
  if (auto view = _viewRef.lock()) view->Hide();
  engine::View* preview = ServiceLocator::Instance().Resolve<SimpleViewController>().GetView(
      std::string(GameConstants::SELECT_PREVIEW_VIEW_NAME));
  if (preview == nullptr) return;
  // The mode is set before Show, so the list opens on the stun guns.
  if (auto* list = preview->Object().GetComponent<PreviewSelectItemViewController>()) list->SetMode(ModeType::StunGun);
  preview->Show();
}

void TaserGameView::OnClickToItem(const ClickToItemEvent& event) {
  const std::int32_t s = event.Data.ItemIndex;
  // A tap on the current item neither reloads it nor counts as a switch.
  if (s == _currentItemIndex) return;
  ++_gameplayContentSwitchCount;
  IPelkoBridge* bridge = Bridge();
  const std::int32_t n =
      bridge != nullptr ? bridge->GetRemoteConfigIntValue(std::string(GameConstants::RK_INTER_TASER_CONTENT_SWITCH))
                        : 0;
  const GameSingleton* root = GameSingleton::TryInstance();
  // With n = 3 the 3rd, 6th and 9th switches since the view was shown qualify. Testing n >= 1
  // first keeps a zero, which is also the value without a bridge, out of the modulo.
  if (n >= 1 && _gameplayContentSwitchCount % n == 0 && !GameConstants::ADS_OFF && bridge != nullptr &&
      bridge->GetRemoteConfigBoolValue(std::string(GameConstants::RK_INTER_INGAME)) && bridge->IsInterAdsAvailable() &&
      !(root != nullptr && root->IsPreloadInterAds)) {
    // Copied because the continuation can run after this handler has returned, when the event
    // reference may no longer be valid.
    const SelectItemCellData data = event.Data;
    ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(
        GameConstants::ADS_REQUEST_CODE_TASER_CONTENT_SWITCH, Scope().Bind([this, s, data] { ApplySwitch(s, data); }));
    return;
  }
  ApplySwitch(s, event.Data);
}

// Runs once the interstitial is over, or directly without one; until then the old item stays
// current. Unlike Init it refills with ads and moves only the strip's selection, since the strip
// is already filled.
void TaserGameView::ApplySwitch(std::int32_t itemIndex, const SelectItemCellData& data) {
  _currentItemIndex = itemIndex;
  _tickInterval = TickDelayOf(itemIndex);
  LoadItem(itemIndex).Forget();
  Recharge(true);
  if (auto strip = gameplaySelectItemScroller.lock()) strip->UpdateSelection(_currentItemIndex);
  // Reported here rather than at the tap, so the event stands for a switch that was carried out.
  ServiceLocator::Instance().Resolve<AnalyticHelper>().PlayContentEvent(
      AnalyticHelper::BuildPlayContentNameFromModeDisplay(data.Type, data.DisplayIndex));
}

}  // namespace quelmar
