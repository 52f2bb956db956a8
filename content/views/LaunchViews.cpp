#include "content/views/LaunchViews.h"

#include <string>

#include "app/core/FirstLoadingView.h"
#include "app/home/SelectModeButton.h"
#include "app/home/SettingButton.h"
#include "app/home/WelcomeViewController.h"
#include "app/services/localization/ProgressTargetLocalize.h"
#include "app/ui/PositionBaseOnScreenRatio.h"
#include "app/ui/ScreenAdapter/ScaleBaseOnScreenRatio.h"
#include "app/views/WelcomeUIView.h"
#include "content/localization/TermKeys.h"
#include "content/views/FillAmountProgress.h"
#include "content/views/TemplateKit.h"
#include "content/views/UiSprites.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ProgressTarget.h"
#include "engine/ui/View.h"

namespace content {
namespace {

// The night-city backdrop both launch screens share: a plain colour under the picture, so nothing shows
// through where the picture is missing.
void AddBackdrop(engine::SceneObject& root) {
  auto& backdrop = kit::Stretched(root, "backdrop");
  kit::AddImage(backdrop, "", kit::BACKDROP);
  auto& background = kit::Stretched(root, "background");
  kit::AddImage(background, sprites::BACKGROUND);
}

}  // namespace

engine::SceneObject& BuildLoadingView(engine::SceneObject& parent) {
  auto& root = engine::SceneObject::Create(std::string(LOADING_VIEW_NAME), &parent);
  // Built inactive: its components wake once every field they read is set.
  root.SetActive(false);
  kit::StretchRect(root);
  root.AddComponent<engine::Canvas>().sortingOrder = LOADING_VIEW_SORTING_ORDER;
  AddBackdrop(root);

  auto& logo = kit::Placed(root, "logo", {0.5f, 0.5f}, {960.0f, 620.0f}, {0.0f, 300.0f});
  kit::AddImage(logo, sprites::LOGO, kit::WHITE, true);

  // The frame's picture is 920 x 96 with the 896 x 72 fill inside it.
  auto& bar = kit::Placed(root, "loadingBar", {0.5f, 0.0f}, {920.0f, 96.0f}, {0.0f, 380.0f});
  kit::AddImage(bar, sprites::LOADING_BAR_FRAME);
  auto& fillObject = kit::Stretched(bar, "loadingImage", 12.0f);
  auto& fill = kit::AddImage(fillObject, sprites::LOADING_BAR_FILL);
  fill.type = engine::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.SetFillAmount(0.0f);

  auto& percentage = kit::Placed(root, "progressLabel", {0.5f, 0.0f}, {860.0f, 90.0f}, {0.0f, 510.0f});
  engine::Label& label = kit::AddLocalizedText(percentage, "", 46.0f, kit::WHITE);
  auto& progress = percentage.AddComponent<engine::ProgressTarget>();
  progress.speed = 0.0f;
  progress.BindLabel(label);
  percentage.AddComponent<quelmar::ProgressTargetLocalize>(std::string(TermKeys::LOADING));
  percentage.AddComponent<FillAmountProgress>().source = fill.WeakSelf<engine::Image>();

  // On screen from the first frame; it fades out when the launch sequence is done.
  auto& view = root.AddComponent<engine::View>();
  view.viewName = std::string(LOADING_VIEW_NAME);
  view.hideAnimation = {engine::ViewAnimationKind::Fade, 0.35, 1.0f};
  view.SetVisibleInstantly();

  root.AddComponent<quelmar::FirstLoadingView>().loadingImage = fill.WeakSelf<engine::Image>();
  root.SetActive(true);
  return root;
}

void BuildWelcomeView(engine::SceneObject& root) {
  kit::StretchRect(root);
  AddBackdrop(root);

  auto& logo = kit::Placed(root, "logo", {0.5f, 1.0f}, {860.0f, 640.0f}, {0.0f, -560.0f});
  kit::AddImage(logo, sprites::TITLE, kit::WHITE, true);
  // The logo keeps clear of the welcome text on short screens and fills the room of tall ones.
  logo.AddComponent<quelmar::PositionBaseOnScreenRatio>().Values({0.0f, -430.0f, 0.0f}, {0.0f, -700.0f, 0.0f},
                                                                 {0.0f, -260.0f, 0.0f});
  logo.AddComponent<quelmar::ScreenAdapter::ScaleBaseOnScreenRatio>().Values({0.8f, 0.8f, 1.0f}, {1.0f, 1.0f, 1.0f},
                                                                             {0.55f, 0.55f, 1.0f});

  auto& title = kit::Placed(root, "title", {0.5f, 0.5f}, {960.0f, 150.0f}, {0.0f, 160.0f});
  kit::AddLocalizedText(title, TermKeys::WELCOME_BACK, 88.0f, kit::WHITE);
  auto& message = kit::Placed(root, "message", {0.5f, 0.5f}, {900.0f, 200.0f}, {0.0f, 0.0f});
  kit::AddLocalizedText(message, TermKeys::WELCOME_MESSAGE, 42.0f, kit::SOFT_WHITE);

  // Above the bottom third, which the welcome screen's native ad may cover.
  engine::Button& next = kit::CaptionButton(root, "nextButton", TermKeys::START, {0.5f, 0.0f}, {760.0f, 210.0f},
                                            {0.0f, 900.0f}, kit::GOLD);
  next.Object().AddComponent<quelmar::SelectModeButton>();
  next.Object().AddComponent<quelmar::PositionBaseOnScreenRatio>().Values({0.0f, 600.0f, 0.0f}, {0.0f, 1100.0f, 0.0f},
                                                                          {0.0f, 330.0f, 0.0f});
  kit::IconButton(root, "settingButton", sprites::ICON_SETTINGS, {1.0f, 1.0f}, 150.0f, {-110.0f, -130.0f},
                  kit::PANEL_EDGE)
      .Object()
      .AddComponent<quelmar::SettingButton>();

  root.AddComponent<quelmar::WelcomeUIView>();
  root.AddComponent<quelmar::WelcomeViewController>().nextButton = next.WeakSelf<engine::Button>();
}

std::vector<std::string> RegisterLaunchViews(engine::AssetCatalogue& catalogue) {
  std::vector<std::string> refused;
  const std::string welcome(quelmar::GameConstants::PREFAB_WELCOME_VIEW);
  // Inactive: the loading sequence places and registers the view before its components wake.
  if (!catalogue.RegisterTemplate(welcome, BuildWelcomeView, engine::TemplateActivation::Inactive)) {
    refused.push_back(welcome);
  }
  return refused;
}

}  // namespace content
