/*
 * Checks the analytics events sent when the preview list and the game views become visible. Views
 * are shown with zero-length animations, so one frame is enough for each change, and the events
 * are then read back from the bridge in the order they were sent.
 */
#include "app/views/GameUIView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views/PreviewSelectItemUIView.h"
#include "app/views/TaserGameUIView.h"
#include "tests/app/views/ViewLayerFixture.h"

namespace {

class GameUIViewTest : public viewstest::ViewLayerTest {
 protected:
  // The analytics events sent, as "event:parameter".
  std::vector<std::string> ViewEvents() const {
    // The two events spell their parameter key differently, "Name" and "name", and at() throws if
    // the key is absent. Events with other names are left out, so the tests compare only these two
    // kinds.
    std::vector<std::string> events;
    for (const auto& event : bridge->events) {
      if (event.name == "switch_frame") events.push_back("switch_frame:" + event.parameters.at("Name"));
      if (event.name == "open_scene") events.push_back("open_scene:" + event.parameters.at("name"));
    }
    return events;
  }
};

TEST_F(GameUIViewTest, ThePreviewListReportsItsFrameAndThenTheGameView) {
  auto& preview = engine::SceneObject::Create("SelectPreviewItemView").AddComponent<quelmar::PreviewSelectItemUIView>();
  preview.showAnimation.durationSeconds = 0;
  preview.Show();
  RunFrames(1);
  EXPECT_EQ(ViewEvents(), (std::vector<std::string>{"switch_frame:category", "open_scene:GameView"}));
}

TEST_F(GameUIViewTest, EachGameViewReportsGameViewEveryTimeItBecomesVisible) {
  auto& taser = engine::SceneObject::Create("TaserGameView").AddComponent<quelmar::TaserGameUIView>();
  taser.showAnimation.durationSeconds = 0;
  taser.hideAnimation.durationSeconds = 0;
  // The second round shows that the report is tied to each time the view becomes visible, not to
  // its first show.
  for (int round = 0; round < 2; ++round) {
    taser.Show();
    RunFrames(1);
    taser.Hide();
    RunFrames(1);
  }
  EXPECT_EQ(bridge->EventsNamed("open_scene").size(), 2u);
  EXPECT_EQ(SwitchedFrames(), (std::vector<std::string>{"gameplay", "gameplay"}));
}

}  // namespace
