#pragma once
// The item list of one mode ("SelectPreviewItemView"): ten tiles, two to a row, in a recycling list of
// which this component is the data source. A tap on a tile opens the mode's game view with the item; the
// back button returns to the mode selection, behind an interstitial when "inter_home" says so. While the
// view is shown it carries the "native_category" native ad and shortens the list to leave room for it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ModeType.h"
#include "app/home/ClickToItemEvent.h"
#include "app/home/SelectItemCellData.h"
#include "engine/localization/Localize.h"
#include "engine/messaging/Subscription.h"
#include "engine/messaging/SubscriptionGroup.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/IRecyclingListDataSource.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RecyclingListCell.h"
#include "engine/ui/View.h"

namespace quelmar {

class AdsHelper;

class PreviewSelectItemViewController : public engine::Component, public engine::IRecyclingListDataSource {
 public:
  // View units kept free above the list for the header (title and back button).
  static constexpr float HEADER_HEIGHT = 188.0f;
  static constexpr const char* TITLE_STROKE_COLOR = "#0E0045";

  // Set in the template.
  std::weak_ptr<engine::Button> backButton;
  // The title label's binding; a TextStrokeConfig on its object takes the stroke colour.
  std::weak_ptr<engine::Localize> title;
  std::weak_ptr<engine::RecyclingList> scroller;
  engine::CellTemplate rowTemplate;
  float cellHeight = 0.0f;

  // Rebuilds the ten tiles of `modeType`, sets the title and sends "open_category". The list itself is
  // reloaded when the view starts to show.
  void SetMode(ModeType modeType);
  // Hides this view and shows the mode selection; nothing when that view is not registered.
  void BackToHome();
  void ShowAds();
  void HideAds();
  void HandleClickToItem(const ClickToItemEvent& event);
  // Hides this view, sends "play_content" and shows the mode's game view made ready for the item
  // (GameViewInitializers). A game view that is missing, or has no step, is not shown; one error line
  // names what was missing.
  void OpenGameScene(const SelectItemCellData& eventData);

  // The tiles of the current mode; none before the first SetMode.
  const std::optional<std::vector<SelectItemCellData>>& Data() const { return _data; }
  std::int32_t TotalCellCount() const { return _totalCellCount; }
  std::int32_t NumberCellPerRow() const { return _numberCellPerRow; }

  // The name of the row that starts at record `firstIndex`: "Cell 4 to 5".
  static std::string RowName(std::int32_t firstIndex, std::int32_t perRow);

  int GetNumberOfCells(engine::RecyclingList& list) override;
  float GetCellViewSize(engine::RecyclingList& list, int dataIndex) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingList& list, int dataIndex, int cellIndex) override;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OnShowView();
  void OnHideView();
  void OnBackButtonClicked();
  void ResizeListForNativeAd(std::int32_t nativeKind);

  std::int32_t _numberCellPerRow = 2;
  std::optional<std::vector<SelectItemCellData>> _data;
  std::weak_ptr<engine::View> _refView;
  std::optional<engine::SubscriptionGroup> _disposable;
  std::shared_ptr<AdsHelper> _adsHelper;
  std::int32_t _totalCellCount = 0;

  engine::Subscription _showListener;
  engine::Subscription _hideListener;
};

}  // namespace quelmar
