#include "content/popups/BackgroundPopupTemplate.h"

#include <string>

#include "app/core/GameConstants.h"
#include "app/modes/gun/BackGroundPopup.h"
#include "app/modes/gun/BgCellItem.h"
#include "app/modes/gun/BgCellView.h"
#include "content/localization/TermKeys.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"

namespace content {
namespace {

constexpr float PANEL_WIDTH = 960.0f;
// The panel takes the screen's height between a margin at the top and the in-game ads at the bottom (the
// banner and the small native ad: 330 units on the 1080 x 2340 screen, no more on any other), so its
// title stays on the screen and its list ends above the ads on every shape: 1900 units tall on that screen.
constexpr float PANEL_TOP_MARGIN = 100.0f;
constexpr float PANEL_BOTTOM_MARGIN = 340.0f;
constexpr float TITLE_HEIGHT = 220.0f;
// Has to exceed the slot height of 585 + 24 = 609, or neighbouring rows would overlap.
constexpr float ROW_HEIGHT = 620.0f;
constexpr float THUMB_WIDTH = 270.0f;
constexpr float THUMB_HEIGHT = 585.0f;
// Slots are 294 wide and centred at -200 and 200, so they reach 347 from the middle and leave 106
// between them.
constexpr float THUMB_CENTRE_X = 200.0f;

quelmar::BgCellItem& BuildSlot(engine::SceneObject& row, float centreX) {
  auto& slot = kit::Placed(row, "BgSlot", {0.5f, 0.5f}, {THUMB_WIDTH + 24.0f, THUMB_HEIGHT + 24.0f}, {centreX, 0.0f});
  auto& mark = kit::Stretched(slot, "currentMark");
  kit::AddImage(mark, "", kit::GOLD).hitTestTarget = false;
  mark.SetActive(false);
  // Named "Bg{n}" once the slot knows its background.
  auto& buttonObject = kit::Stretched(slot, "Bg", 12.0f);
  kit::AddImage(buttonObject, "", kit::Rgb(0, 0, 0, 0.35f));
  engine::Button& button = kit::AddButton(buttonObject);
  auto& thumb = kit::Stretched(buttonObject, "imageVisual");
  engine::Image& image = kit::AddImage(thumb, "", kit::WHITE, true);
  image.hitTestTarget = false;
  auto& item = slot.AddComponent<quelmar::BgCellItem>();
  item.currentMark = mark.Weak();
  item.imageVisual = image.WeakSelf<engine::Image>();
  item.button = button.WeakSelf<engine::Button>();
  return item;
}

}  // namespace

engine::RecyclingListCell& BuildBackgroundRow(engine::SceneObject& parent) {
  auto& row = engine::SceneObject::Create("Cell", &parent);
  row.SetActive(false);
  row.AddComponent<engine::RectTransform>();
  auto& cell = row.AddComponent<quelmar::BgCellView>();
  // One slot for each x, left then right, so rowViews[0] is the left thumbnail.
  for (float x : {-THUMB_CENTRE_X, THUMB_CENTRE_X})
    cell.rowViews.push_back(BuildSlot(row, x).WeakSelf<quelmar::BgCellItem>());
  return cell;
}

void BuildBackgroundPopup(engine::SceneObject& root) {
  kit::DismissablePopup(root);

  auto& panel = kit::Placed(root, "panel", {0.5f, 0.0f}, {PANEL_WIDTH, 0.0f});
  auto& panelRect = *engine::RectTransform::Of(panel);
  panelRect.anchorMax = {0.5f, 1.0f};
  panelRect.SetOffsetMin({-PANEL_WIDTH / 2, PANEL_BOTTOM_MARGIN});
  panelRect.SetOffsetMax({PANEL_WIDTH / 2, -PANEL_TOP_MARGIN});
  kit::AddImage(panel, sprites::PANEL, kit::PANEL);
  auto& title = kit::Placed(panel, "title", {0.5f, 1.0f}, {640.0f, 140.0f}, {0.0f, -110.0f});
  kit::AddLocalizedText(title, TermKeys::BACKGROUND, 70.0f, kit::WHITE);
  engine::Button& close =
      kit::IconButton(panel, "closeButton", sprites::ICON_CLOSE, {1.0f, 1.0f}, 120.0f, {-90.0f, -90.0f}, kit::CORAL);

  // The list fills the panel below the title.
  auto& listObject = kit::Stretched(panel, "scroller");
  auto& listRect = *engine::RectTransform::Of(listObject);
  listRect.pivot = {0.5f, 1.0f};
  listRect.SetOffsetMin({20.0f, 30.0f});
  listRect.SetOffsetMax({-20.0f, -TITLE_HEIGHT});
  auto& list = listObject.AddComponent<engine::RecyclingList>();
  list.scrollDirection = engine::ScrollDirection::Vertical;
  list.paddingStart = 10.0f;
  list.paddingEnd = 10.0f;

  auto& backgrounds = root.AddComponent<quelmar::BackGroundPopup>();
  backgrounds.closeButton = close.WeakSelf<engine::Button>();
  backgrounds.scroller = list.WeakSelf<engine::RecyclingList>();
  backgrounds.rowTemplate = engine::CellTemplate{"BackgroundRow", BuildBackgroundRow};
  backgrounds.cellHeight = ROW_HEIGHT;
}

void RegisterBackgroundPopup(engine::PopupDatabase& popups) {
  popups.Register(std::string(quelmar::GameConstants::POPUP_BACKGROUND_NAME), BuildBackgroundPopup);
}

}  // namespace content
