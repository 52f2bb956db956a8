/*
 * The tests build the loading view and the welcome view as the app would, then check their
 * components, names and layout before passing each tree to the shared checks in templatetest.
 * SetUp loads the translations and creates a full-size "Main" object, and both views are built
 * under it. The loading view is built directly, while the welcome view is registered in a
 * catalogue, loaded over one frame and instantiated. Text that depends on the bar is read only
 * after frames have run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/core/FirstLoadingView.h"
#include "app/core/ServiceLocator.h"
#include "app/services/localization/ProgressTargetLocalize.h"
#include "app/views/WelcomeUIView.h"
#include "content/localization/TermKeys.h"
#include "content/localization/Translations.h"
#include "content/views/LaunchViews.h"
#include "content/views/TemplateChecks.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/SceneTemplate.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"
#include "support/EngineFixture.h"

namespace {

class LaunchViewsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // A fatal failure here ends SetUp and googletest then skips the test body, so no test runs
    // with main still null.
    ASSERT_TRUE(content::Translations::Load());
    auto& ui = engine::SceneObject::Create("Main");
    ui.AddComponent<engine::RectTransform>().FillParent();
    main = &ui;
  }

  // A loading view whose launch sequence is kept from starting: there is no app around it here.
  engine::SceneObject& LoadingView() {
    engine::SceneObject& view = content::BuildLoadingView(*main);
    // The sequence has to be disabled before any frame runs, since a test such as the percentage
    // one advances frames and must be the only one moving the bar.
    view.GetComponent<quelmar::FirstLoadingView>()->SetEnabled(false);
    return view;
  }

  // An instance of the welcome template as the loading sequence makes it, still inactive.
  engine::SceneObject& WelcomeView() {
    engine::AssetCatalogue catalogue;
    EXPECT_TRUE(content::RegisterLaunchViews(catalogue).empty());
    auto load = catalogue.LoadAsync<engine::SceneTemplate>(std::string("Views/WelcomeView.prefab"));
    // A load never completes inside the call that starts it, so without this frame the result
    // below would be null.
    RunFrames(1);
    auto welcomeTemplate = load.ResultAs<engine::SceneTemplate>();
    // ASSERT macros need a function returning void, and this one returns a reference, so it throws
    // to end the test instead.
    if (!welcomeTemplate) throw std::runtime_error("the welcome template did not load");
    return welcomeTemplate->Instantiate(main);
  }

  static engine::SceneObject& Child(engine::SceneObject& root, const std::string& name) {
    engine::SceneObject* found = root.FindDescendant(name);
    if (found == nullptr) throw std::runtime_error("no object named " + name);
    return *found;
  }

  engine::SceneObject* main = nullptr;
};

TEST_F(LaunchViewsTest, TheLoadingViewIsOnScreenAtOnceWithItsBarAndSequence) {
  engine::SceneObject& root = LoadingView();
  auto* view = root.GetComponent<engine::View>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(view->viewName, "FirstView");
  EXPECT_EQ(root.GetComponent<engine::Canvas>()->sortingOrder, content::LOADING_VIEW_SORTING_ORDER);

  // The view refers to its bar weakly, so a successful lock also shows that the image is still
  // alive in the tree.
  auto bar = root.GetComponent<quelmar::FirstLoadingView>()->loadingImage.lock();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Object().Name(), "loadingImage");
  EXPECT_EQ(bar->type, engine::ImageType::Filled);
  EXPECT_EQ(bar->fillMethod, engine::FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);

  templatetest::ExpectTranslatedLabelsFollowTheLanguage(root);
  templatetest::ExpectOnTheCanvas(root);
  templatetest::ExpectPicturesAndFontsInTheCatalogue(root);
}

TEST_F(LaunchViewsTest, ThePercentageFollowsTheBarAfterTheTranslatedWord) {
  // The language is chosen before the view is built, so the expected text starts with the
  // Vietnamese word.
  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  engine::SceneObject& root = LoadingView();
  auto bar = root.GetComponent<quelmar::FirstLoadingView>()->loadingImage.lock();
  engine::SceneObject& percentage = Child(root, "progressLabel");
  ASSERT_NE(percentage.GetComponent<quelmar::ProgressTargetLocalize>(), nullptr);

  // The label is compared as a whole string: a fill of 0.42 must read 42%, and a full bar of 1.0
  // must read 100%.
  bar->SetFillAmount(0.42f);
  RunFrames(2);
  EXPECT_EQ(percentage.GetComponent<engine::Label>()->text, "Đang tải 42%");
  bar->SetFillAmount(1.0f);
  RunFrames(1);
  EXPECT_EQ(percentage.GetComponent<engine::Label>()->text, "Đang tải 100%");
}

TEST_F(LaunchViewsTest, TheWelcomeViewCarriesItsIdAndItsTwoButtonsAboveTheNativeAd) {
  engine::SceneObject& root = WelcomeView();
  EXPECT_FALSE(root.ActiveSelf()) << "the loading sequence activates it once it is registered";
  EXPECT_EQ(root.Name(), "WelcomeView");
  auto* view = root.GetComponent<quelmar::WelcomeUIView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ViewId(), "WelcomeView");

  engine::SceneObject& start = Child(root, "nextButton");
  engine::SceneObject& settings = Child(root, "settingButton");
  ASSERT_NE(start.GetComponent<engine::Button>(), nullptr);
  ASSERT_NE(settings.GetComponent<engine::Button>(), nullptr);
  // The welcome screen's native ad may be the medium one, 720 of the 2340 pixels at the bottom.
  EXPECT_GE(engine::RectTransform::Of(start)->CanvasRect().y, 720.0f);

  templatetest::ExpectTranslatedLabelsFollowTheLanguage(root);
  templatetest::ExpectOnTheCanvas(root);
  templatetest::ExpectPicturesAndFontsInTheCatalogue(root);
}

}  // namespace
