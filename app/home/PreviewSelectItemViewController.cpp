/*
 * Builds the tile records of one mode, feeds them row by row to a recycling list and leads from a
 * tap to the game view. SetMode makes the records and has to run before the view is shown, because
 * the list is reloaded as the show begins. From then until the hide begins, a subscription group
 * carries the tap event and the full-screen flag; the flag, when false, brings up the native ad
 * and refits the list. The remote config decides whether the way back passes through an
 * interstitial.
 */
#include "app/home/PreviewSelectItemViewController.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "app/core/GameConstants.h"
#include "app/core/GameSingleton.h"
#include "app/core/ServiceLocator.h"
#include "app/core/UIButtonExtensions.h"
#include "app/home/GameViewInitializers.h"
#include "app/home/ItemOrderData.h"
#include "app/home/ModeCellItem.h"
#include "app/home/NativeAdFit.h"
#include "app/home/SelectItemCellView.h"
#include "app/sdk/AdsHelper.h"
#include "app/services/analytics/AnalyticHelper.h"
#include "app/services/localization/TextStrokeConfig.h"
#include "app/views/SimpleViewController.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/EventRouter.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace quelmar {
namespace {

// Null when there is no game singleton or it has no bridge. Callers take that as a setting that is
// off: no interstitial and no refit of the list.
IPelkoBridge* RootBridge() {
  GameSingleton* root = GameSingleton::TryInstance();
  return root != nullptr && root->HasNativeBridge() ? &root->NativeBridge() : nullptr;
}

// Null for a value outside the four modes; SetMode then leaves the title's term unchanged.
const char* TitleTermOf(ModeType modeType) {
  switch (modeType) {
    case ModeType::StunGun:
      return "Stun gun";
    case ModeType::Gun:
      return "Reality Gun";
    case ModeType::Bomb:
      return "Time bomb";
    case ModeType::HairClipper:
      return "Hair clipper";
  }
  return nullptr;
}

// The stun gun has no name of its own here: it breaks out to the taser view, which is also the
// fallback for a value outside the four modes.
std::string_view GameViewNameOf(ModeType modeType) {
  switch (modeType) {
    case ModeType::Bomb:
      return GameConstants::BOOM_GAME_VIEW_NAME;
    case ModeType::Gun:
      return GameConstants::GUN_GAME_VIEW_NAME;
    case ModeType::HairClipper:
      return GameConstants::HAIR_CLIPPER_GAME_VIEW_NAME;
    case ModeType::StunGun:
      break;
  }
  return GameConstants::TASER_GAME_VIEW_NAME;
}

}  // namespace

// The name covers the row's slots, not its records: with two per row the row starting at 8 is
// "Cell 8 to 9", even if the records ended at 8.
std::string PreviewSelectItemViewController::RowName(std::int32_t firstIndex, std::int32_t perRow) {
  return "Cell " + std::to_string(firstIndex) + " to " + std::to_string(firstIndex + perRow - 1);
}

void PreviewSelectItemViewController::OnCreated() {
  // The source can be handed over before SetMode has run, since GetNumberOfCells reports 0 until
  // then.
  if (auto list = scroller.lock()) list->SetDataSource(*this);
  // Without a View on the same object, the show and hide steps never run: no reload, no tap
  // subscription and no ads.
  if (auto* view = GetComponent<engine::View>()) {
    _refView = engine::WeakRef(*view);
    _showListener = view->onShowBegin.Subscribe(Scope().Bind([this] { OnShowView(); }));
    _hideListener = view->onHideBegin.Subscribe(Scope().Bind([this] { OnHideView(); }));
  }
  if (auto button = backButton.lock()) {
    UIButtonExtensions::AddClickEvent(*button, engine::TriggerKind::PointerClick,
                                      Scope().Bind([this] { OnBackButtonClicked(); }));
  }
}

void PreviewSelectItemViewController::OnDestroyed() {
  // The view listeners go first, so no later show can create the group again once it is dropped.
  _showListener.Dispose();
  _hideListener.Dispose();
  _disposable.reset();
}

void PreviewSelectItemViewController::SetMode(ModeType modeType) {
  // Starts from an empty vector each time, so a second call replaces the tiles instead of adding
  // to them.
  _data.emplace();
  const ItemOrderData::Order& order = ItemOrderData::GetItemOrder(modeType);
  for (std::int32_t i = 0; i < ItemOrderData::ITEM_COUNT; ++i) {
    // The place and the item are separate numbers. If order[0] were 7, the first tile would be
    // captioned 1, open item 7 and ask for preview sprite 8.
    _data->push_back(SelectItemCellData{i, modeType, order[static_cast<std::size_t>(i)]});
  }
  // Rows are rounded up so that a part-filled last row still counts: 10 tiles at 2 per row give 5
  // rows, at 3 per row 4. The division is done in float because an integer one would drop the
  // remainder before ceil.
  _totalCellCount =
      static_cast<std::int32_t>(std::ceil(static_cast<float>(_data->size()) / static_cast<float>(_numberCellPerRow)));

  if (auto binding = title.lock()) {
    if (const char* term = TitleTermOf(modeType)) binding->SetTerm(term);
    if (auto* stroke = binding->Object().GetComponent<TextStrokeConfig>()) stroke->SetColorStroke(TITLE_STROKE_COLOR);
  }

  auto& analytics = ServiceLocator::Instance().Resolve<AnalyticHelper>();
  // Sent per SetMode and not per show, so showing the view again without a new mode sends nothing.
  analytics.OpenCategoryEvent(AnalyticHelper::ModeTypeToOpenCategoryName(modeType));
}

void PreviewSelectItemViewController::OnBackButtonClicked() {
  IPelkoBridge* bridge = RootBridge();
  const std::string key(GameConstants::RK_INTER_HOME);
  // Without a bridge the setting cannot be read, and the user goes straight home.
  if (bridge == nullptr || !bridge->GetRemoteConfigBoolValue(key)) {
    BackToHome();
    return;
  }
  // The continuation may run after this view is gone (a scene reload during the interstitial).
  ServiceLocator::Instance().Resolve<AdsHelper>().ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE,
                                                               Scope().Bind([this] { BackToHome(); }), key);
}

void PreviewSelectItemViewController::BackToHome() {
  // Looked up before anything is hidden, so a missing home view leaves this one on screen.
  engine::View* home = ServiceLocator::Instance().Resolve<SimpleViewController>().GetView(
      std::string(GameConstants::SELECT_MODE_VIEW_NAME));
  if (home == nullptr) return;
  if (auto view = _refView.lock()) view->Hide();
  home->Show();
}

void PreviewSelectItemViewController::OnShowView() {
  // Each show begins with a new group, as OnHideView has disposed the previous one.
  _disposable.emplace();
  // Held only while the list is shown: the in-game strip uses the same tiles, which publish the
  // same event, and a hidden list must not answer it.
  _disposable->Add(engine::EventRouter::Default().Subscribe<ClickToItemEvent>(
      Scope().Bind([this](const ClickToItemEvent& event) { HandleClickToItem(event); })));
  if (auto list = scroller.lock()) list->ReloadData(0.0f);
  if (GameSingleton* root = GameSingleton::TryInstance()) {
    _disposable->Add(root->IsShowingFullScreen.Subscribe(Scope().Bind([this](const bool& showingFullScreen) {
      // Nothing happens while a full-screen ad is up; when the flag turns false, the native ad is
      // requested and the list fitted again.
      if (showingFullScreen) return;
      ShowAds();
    })));
  }
}

void PreviewSelectItemViewController::OnHideView() {
  HideAds();
  if (_disposable) _disposable->Dispose();
}

void PreviewSelectItemViewController::ShowAds() {
  _adsHelper = ServiceLocator::Instance().ResolveShared<AdsHelper>();
  const std::string key(GameConstants::RK_NATIVE_CATEGORY);
  // Requested even without a bridge; only the sizing below depends on one.
  _adsHelper->ShowNativeAdsByRemoteKey(key);
  IPelkoBridge* bridge = RootBridge();
  if (bridge == nullptr) return;
  const std::int32_t nativeKind = bridge->GetRemoteConfigIntValue(key);
  // Kind 0 leaves the list at its current height.
  if (nativeKind == 0) return;
  ResizeListForNativeAd(nativeKind);
}

// Works from the height of the view, not that of the list, so repeating it after each full-screen
// ad does not shrink the list further.
void PreviewSelectItemViewController::ResizeListForNativeAd(std::int32_t nativeKind) {
  IPelkoBridge* bridge = RootBridge();
  auto list = scroller.lock();
  auto* viewRect = engine::RectTransform::Of(Object());
  engine::RectTransform* listRect = list ? engine::RectTransform::Of(list->Object()) : nullptr;
  if (bridge == nullptr || viewRect == nullptr || listRect == nullptr) return;
  const auto adHeightPx = static_cast<float>(bridge->GetNativeAdLayoutHeightPx(NativeAdFit::LayoutFor(nativeKind)));
  // For a view 1000 units high and an ad of 240 px on a 2400 px screen, the ad takes 100 units and
  // 1000 - 188 - 100 = 712 remain. At a list scale of 0.8 the result is 890, which covers 712
  // units once scaled.
  const auto height = NativeAdFit::ScrollerHeight(viewRect->LocalRect().height, HEADER_HEIGHT, adHeightPx,
                                                  static_cast<float>(GetEngine().ScreenHeight()),
                                                  list->Object().GetTransform().localScale.x);
  if (!height) {
    engine::Log::Warning(
        "[PreviewSelectItemViewController] The list keeps its height: its scale or the screen is empty");
    return;
  }
  listRect->sizeBeyondAnchors.y = *height;
  // The viewport changed: rows that now come into view must be made.
  list->SetScrollPosition(list->ScrollPosition());
}

void PreviewSelectItemViewController::HideAds() {
  // Resolved again rather than taken from ShowAds, which may not have run since the view was
  // shown.
  _adsHelper = ServiceLocator::Instance().ResolveShared<AdsHelper>();
  _adsHelper->HideRemoteNativeAds();
}

void PreviewSelectItemViewController::HandleClickToItem(const ClickToItemEvent& event) { OpenGameScene(event.Data); }

void PreviewSelectItemViewController::OpenGameScene(const SelectItemCellData& eventData) {
  if (auto view = _refView.lock()) view->Hide();
  // Analytics use the tile's place, while the error line below uses the item's number; the two
  // differ wherever the order moves an item.
  ServiceLocator::Instance().Resolve<AnalyticHelper>().PlayContentEvent(
      AnalyticHelper::BuildPlayContentNameFromModeDisplay(eventData.Type, eventData.DisplayIndex));

  const std::string viewName(GameViewNameOf(eventData.Type));
  engine::View* gameView = ServiceLocator::Instance().Resolve<SimpleViewController>().GetView(viewName);
  if (gameView == nullptr) {
    // The list has already begun to hide: the one line below is all that tells why nothing follows.
    engine::Log::Error("[PreviewSelectItemViewController] Cannot open " + ModeCellItem::ModeTypeName(eventData.Type) +
                       " item " + std::to_string(eventData.ItemIndex + 1) + ": the game view '" + viewName +
                       "' is not registered");
    return;
  }
  // Looked up before the show, so a mode without a registered step never opens a view that has not
  // been given its item.
  const GameViewInitializers::Initializer* initialize = GameViewInitializers::Find(eventData.Type);
  if (initialize == nullptr) {
    engine::Log::Error("[PreviewSelectItemViewController] The game view '" + viewName +
                       "' has no item step registered; it is not opened");
    return;
  }
  (*initialize)(*gameView, eventData);
  // Comes after the initializer, so whatever runs on show finds the item step already done.
  gameView->Show();
}

// Counts rows, not tiles: 5 for ten tiles at two per row.
int PreviewSelectItemViewController::GetNumberOfCells(engine::RecyclingList& /*list*/) {
  return _data ? _totalCellCount : 0;
}

float PreviewSelectItemViewController::GetCellViewSize(engine::RecyclingList& /*list*/, int /*dataIndex*/) {
  return cellHeight;
}

engine::RecyclingListCell* PreviewSelectItemViewController::GetCellView(engine::RecyclingList& list, int dataIndex,
                                                                        int /*cellIndex*/) {
  auto& row = list.GetCellView<SelectItemCellView>(rowTemplate);
  // Row 2 starts at record 4 when there are two per row.
  const std::int32_t first = dataIndex * _numberCellPerRow;
  row.Object().SetName(RowName(first, _numberCellPerRow));
  // The row gets the whole vector and its start index, and empties the slots that pass the end.
  // Rows are recycled, so name and data are set on every request.
  row.SetData(SelectItemCellView::NO_SELECTED_ITEM, first, _data ? &*_data : nullptr);
  return &row;
}

}  // namespace quelmar
