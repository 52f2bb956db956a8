/*
 * Builds the language popup from one table of six choices: each entry becomes a row that keeps the
 * language code and draws the caption with its own font material. A row carries a selected and a
 * normal look, and its item component refers to both, along with a text colour for each state. The
 * builder puts the overlay, panel, title, buttons and rows in place first, then adds the popup
 * component and lets it gather its references.
 */
#include <string>

#include "app/services/localization/LanguageItemView.h"
#include "app/services/localization/LocalizationPopup.h"
#include "app/views/CustomUIPopup.h"
#include "content/localization/TermKeys.h"
#include "content/popups/LaunchPopups.h"
#include "content/views/ScreenFit.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"

namespace content {

// The order here is the order of the rows, and the codes match Translations::LANGUAGE_CODES entry
// for entry. Nothing derives one list from the other, so a new language has to be added to both,
// and the count of 6 changed in the header, the list height and the loop below.
const LanguageChoice LANGUAGE_CHOICES[6] = {
    {"en-US", "English", kit::DEFAULT_FONT_MATERIAL},
    {"pt", "Português", kit::DEFAULT_FONT_MATERIAL},
    {"es", "Español", kit::DEFAULT_FONT_MATERIAL},
    {"vi", "Tiếng Việt", "Assets/Fonts/noto-sans-vi Material - Common.mat"},
    {"ru", "Русский", "Assets/Fonts/noto-sans-ru Material - Common.mat"},
    {"hi", "हिन्दी", "Assets/Fonts/NotoSansDevanagari_Condensed-Regular SDF-hi Common.mat"},
};

namespace {

constexpr float PANEL_WIDTH = 940.0f;
constexpr float PANEL_HEIGHT = 1540.0f;
// Centred in the 940-unit panel, a row leaves 60 units free on either side.
constexpr float ROW_WIDTH = 820.0f;
constexpr float ROW_HEIGHT = 150.0f;
constexpr float ROW_GAP = 22.0f;
constexpr float LIST_TOP = 230.0f;

void BuildItem(engine::SceneObject& list, const LanguageChoice& choice, int index) {
  // Anchor and pivot are both at the top, so the offset is the distance from the list's top to the
  // row's top: index 0 gives 0, index 2 gives -344 and index 5 gives -860.
  auto& row = kit::Placed(list, std::string(choice.code), {0.5f, 1.0f}, {ROW_WIDTH, ROW_HEIGHT},
                          {0.0f, -static_cast<float>(index) * (ROW_HEIGHT + ROW_GAP)}, {0.5f, 1.0f});
  kit::AddImage(row, sprites::LANGUAGE_ITEM);
  kit::AddButton(row);

  // The selected look lies over the plain row; the caption is drawn over both.
  auto& selected = kit::Stretched(row, "selectedStateObjecs");
  // The pictures over the row take no hits, so a tap on them still reaches the row's button.
  kit::AddImage(selected, sprites::LANGUAGE_ITEM_SELECTED).hitTestTarget = false;
  auto& check = kit::Placed(selected, "check", {1.0f, 0.5f}, {84.0f, 84.0f}, {-70.0f, 0.0f});
  kit::AddImage(check, sprites::CHECK_ON, kit::WHITE, true).hitTestTarget = false;

  auto& normal = kit::Placed(row, "normalStateObjecs", {1.0f, 0.5f}, {84.0f, 84.0f}, {-70.0f, 0.0f});
  kit::AddImage(normal, sprites::CHECK_OFF, kit::WHITE, true).hitTestTarget = false;

  auto& caption = kit::Placed(row, "text", {0.0f, 0.5f}, {600.0f, 110.0f}, {56.0f, 0.0f}, {0.0f, 0.5f});
  auto& label = kit::AddText(caption, std::string(choice.name), 54.0f, kit::MUTED_INK, choice.fontMaterial);
  label.alignment = engine::TextAlignment::Left;

  // Both looks are still active at this point; the item has the references it needs to switch
  // between them.
  auto& item = row.AddComponent<quelmar::LanguageItemView>();
  item.languageCode = std::string(choice.code);
  item.text = label.WeakSelf<engine::Label>();
  item.selectedTextColor = kit::DEEP_BLUE;
  // The same colour the label was built with, so a caption starts out in its normal state.
  item.normalTextColor = kit::MUTED_INK;
  item.selectedStateObjecs.push_back(selected.Weak());
  item.normalStateObjecs.push_back(normal.Weak());
}

}  // namespace

void BuildLanguagePopup(engine::SceneObject& root) {
  auto& popup = root.AddComponent<quelmar::CustomUIPopup>();
  // The first-launch choice must not be skipped with the back key; from the settings the popup has its
  // own back button.
  popup.hideOnBackButton = false;

  auto& overlay = kit::Stretched(root, "overlay");
  kit::AddImage(overlay, "", kit::DIM);
  popup.SetOverlay(overlay);

  auto& panel = kit::Placed(root, "panel", {0.5f, 0.5f}, {PANEL_WIDTH, PANEL_HEIGHT});
  fit::ScaleToFitUnfolded(panel, PANEL_HEIGHT);
  kit::AddImage(panel, sprites::PANEL);

  auto& title = kit::Placed(panel, "title", {0.5f, 1.0f}, {620.0f, 130.0f}, {0.0f, -120.0f});
  kit::AddLocalizedText(title, TermKeys::CHOOSE_LANGUAGE, 60.0f, kit::INK);

  engine::Button& back = kit::IconButton(panel, "backButtonButton", sprites::ICON_BACK, {0.0f, 1.0f}, 124.0f,
                                         {92.0f, -118.0f}, kit::CORAL);

  // Six rows and the five gaps between them: 900 + 110 = 1010 units. Starting 230 below the
  // panel's top, the list ends at 1240 and leaves 300 units for the next button.
  const float listHeight = 6 * ROW_HEIGHT + 5 * ROW_GAP;
  auto& list = kit::Placed(panel, "items", {0.5f, 1.0f}, {ROW_WIDTH, listHeight}, {0.0f, -LIST_TOP}, {0.5f, 1.0f});
  for (int index = 0; index < 6; ++index) BuildItem(list, LANGUAGE_CHOICES[index], index);

  engine::Button& next = kit::CaptionButton(panel, "nextButton", TermKeys::NEXT, {0.5f, 0.0f}, {600.0f, 190.0f},
                                            {0.0f, 150.0f}, kit::GOLD);

  auto& component = root.AddComponent<quelmar::LocalizationPopup>();
  component.nextButton = next.WeakSelf<engine::Button>();
  component.backButtonButton = back.WeakSelf<engine::Button>();
  // Called last, when the rows and both buttons are already in the tree.
  component.GetReference();
}

}  // namespace content
