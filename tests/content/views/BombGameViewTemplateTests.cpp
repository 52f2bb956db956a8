/*
 * Builds the bomb visuals and the bomb game view from their templates and checks them at two
 * levels: the components and references the controllers work with, and the place of the timer
 * panel over the artwork. The second check reads the generated atlas from disk, finds each bomb's
 * sprite in it and compares the laid-out panel with the dark screen pixels painted there. No
 * frames are run, so everything is checked as the build functions leave it.
 */
#include "content/views/BombGameViewTemplate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/modes/bomb/BombController.h"
#include "app/modes/bomb/BombGameViewController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/render/ImageCodec.h"
#include "support/EngineFixture.h"

namespace {

class BombTemplateTest : public testsupport::EngineTest {};

TEST_F(BombTemplateTest, TheTenBombsDifferAndEachDisplayReadsFiveSecondsOfItsOwn) {
  std::set<std::string> pictures;
  for (int number = 1; number <= content::BOMB_COUNT; ++number) {
    auto& root = engine::SceneObject::Create("Bomb " + std::to_string(number));
    content::BuildBombVisual(root, number);
    auto* bomb = root.GetComponent<quelmar::BombController>();
    ASSERT_NE(bomb, nullptr) << number;
    auto label = bomb->timeText.lock();
    ASSERT_NE(label, nullptr) << number;
    EXPECT_EQ(label->text, "00:05") << number;
    EXPECT_EQ(label->Object().Name(), "timeText");
    auto picture = bomb->spriteRenderer.lock();
    ASSERT_NE(picture, nullptr) << number;
    pictures.insert(picture->sprite);
  }
  // The set drops duplicates, so two bombs sharing one sprite would leave it smaller than
  // BOMB_COUNT.
  EXPECT_EQ(pictures.size(), static_cast<std::size_t>(content::BOMB_COUNT));
}

// The controller holds weak references, and lock gives null for one that the template never set,
// so each check stands for one piece of wiring.
TEST_F(BombTemplateTest, TheViewWiresEveryControlTheControllerNeeds) {
  auto& root = engine::SceneObject::Create("BombGameView");
  content::BuildBombGameView(root);
  auto* controller = root.GetComponent<quelmar::BombGameViewController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->backButton.lock(), nullptr);
  EXPECT_NE(controller->startButton.lock(), nullptr);
  EXPECT_NE(controller->addTimeButton.lock(), nullptr);
  EXPECT_NE(controller->subTimeButton.lock(), nullptr);
  EXPECT_NE(controller->cancelCountdownButton.lock(), nullptr);
  EXPECT_NE(controller->textTutorial.lock(), nullptr);
  auto countdown = controller->countDownGameUI.lock();
  ASSERT_NE(countdown, nullptr);
  EXPECT_FALSE(countdown->ActiveSelf());
  EXPECT_EQ(controller->timeBeep.RuntimeKey(), "Assets/SFX/Bomb/Bomb_Beep.wav");
}

TEST_F(BombTemplateTest, EachDisplaySitsOverItsPicturesOwnTimerScreen) {
  // The pictures come from the asset generator; their timer screens are drawn in one dark colour.
  const std::filesystem::path folder = QUELMAR_ASSET_DIR;
  std::ifstream in(folder / "catalogue.json");
  const auto manifest = nlohmann::json::parse(in);
  nlohmann::json atlas;
  for (const auto& entry : manifest["entries"]) {
    if (entry["address"] == "Assets/Sprites/SpriteAtlas/TimeBombPreviews.spriteatlas") atlas = entry;
  }
  ASSERT_FALSE(atlas.is_null());
  const render::DecodedImage decoded = render::ImageCodec::Read(folder / atlas["file"].get<std::string>());
  ASSERT_EQ(decoded.error, "");
  const std::vector<std::uint8_t> sheet = decoded.bitmap.ToStraight();
  const int pitch = decoded.bitmap.width * 4;
  // Pixels are four bytes each, and only the first three are compared. With a tolerance of 6 the
  // first byte may run from 12 to 24, the second from 0 to 12 and the third from 1 to 13. The
  // subtraction is done in int, so a byte below its target gives a negative number and does not
  // wrap.
  auto screenColoured = [&](int x, int y) {
    const std::uint8_t* p = sheet.data() + y * pitch + x * 4;
    return std::abs(p[0] - 0x12) <= 6 && std::abs(p[1] - 0x06) <= 6 && std::abs(p[2] - 0x07) <= 6;
  };
  for (int number = 1; number <= content::BOMB_COUNT; ++number) {
    nlohmann::json rect;
    for (const auto& sprite : atlas["sprites"]) {
      // The rectangle is used below as x, y, width and height in atlas pixels, with y counted from
      // the top row.
      if (sprite["name"] == "Other_Gameplay_TimeBomb" + std::to_string(number)) rect = sprite["rect"];
    }
    ASSERT_FALSE(rect.is_null()) << number;
    auto& root = engine::SceneObject::Create("Bomb");
    content::BuildBombVisual(root, number);
    const engine::Rect bomb = engine::RectTransform::Of(root)->CanvasRect();
    const engine::Rect panel = engine::RectTransform::Of(*root.FindDescendant("timerPanel", true))->CanvasRect();
    // A picture 400 pixels wide on a bomb 200 units wide gives 2. The same factor serves the
    // vertical axis, which holds only while the bomb's box keeps the picture's proportions.
    const float scale = rect[2].get<float>() / bomb.width;  // picture pixels per canvas unit
    // The panel, in the picture's pixels, covers the whole printed screen (so its "00:05" never peeks out)
    // and is not much larger than it (the digits and their dim segments take the rest).
    const float left = (panel.x - bomb.x) * scale;
    const float right = (panel.XMax() - bomb.x) * scale;
    // Canvas y grows upwards and picture rows grow downwards, so heights are measured from the
    // bomb's top edge. With a bomb from 0 to 300, a panel from 100 to 150 and a scale of 2, the
    // panel spans rows 300 to 400.
    const float top = (bomb.YMax() - panel.YMax()) * scale;
    const float bottom = (bomb.YMax() - panel.y) * scale;
    int screen = 0;
    int covered = 0;
    int inside = 0;
    for (int y = 0; y < rect[3].get<int>(); ++y) {
      for (int x = 0; x < rect[2].get<int>(); ++x) {
        const bool in = x >= left && x < right && y >= top && y < bottom;
        const bool coloured = screenColoured(rect[0].get<int>() + x, rect[1].get<int>() + y);
        screen += coloured;
        covered += coloured && in;
        inside += in;
      }
    }
    // Without this, a picture with no screen-coloured pixel would pass the next check as zero
    // equals zero.
    ASSERT_GT(screen, 0) << number;
    EXPECT_EQ(covered, screen) << "Bomb " << number;
    // More than a fifth of the panel must lie on screen-coloured pixels: with 1000 pixels inside,
    // at least 201.
    EXPECT_GT(covered, inside / 5) << "Bomb " << number;
  }
}

}  // namespace
