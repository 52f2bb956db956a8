/*
 * Paints a single UI element through the renderer into an in-memory bitmap, then judges the result
 * by reading back a few pixels and the captured log. A test first fills in the shared element and,
 * for pictures, the file path, then calls the paint helper. The painter is made at the first paint
 * and reused within the test, so whatever it remembers carries over, and the tests that paint
 * twice depend on that.
 */
#include "platform/desktop/paint/UiRenderer.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "platform/render/ImageCodec.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

// One picture element on a 100 x 100 canvas painted into a 100 x 100 frame; its sprite is a file of
// the test's making.
class UiRendererPictureTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    image = &engine::SceneObject::Create("Picture").AddComponent<engine::Image>();
    image->sprite = "picture";
    element.image = image;
    // Covers x and y from 20 to 80, so (50, 50) lies well inside the picture and (5, 5) on the
    // backdrop.
    element.canvasRect = {20, 20, 60, 60};
  }
  void Paint() {
    if (!painter) {
      painter = std::make_unique<desktop::UiRenderer>(
          frame,
          [this](const std::string&) {
            return std::optional<desktop::SpriteSource>({file, std::nullopt});
          },
          nullptr);
    }
    // The list takes a copy of `element` at each call, so changes a test makes between paints show
    // in the next one. Canvas and frame are both 100 x 100, which makes one canvas unit one pixel.
    painter->DrawScene({element}, 100, 100);
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> lines;
    for (const auto& record : log.Records()) {
      if (record.level == engine::LogLevel::Warning) lines.push_back(record.text);
    }
    return lines;
  }
  std::array<int, 3> Pixel(int x, int y) const {
    // Four bytes a pixel: x = 50 starts at byte 200 of its row. The values are widened to int so
    // that a failed comparison prints numbers, not characters; alpha is left out. Nothing checks
    // the range, so x and y must stay within 0 to 99.
    const std::uint8_t* p = frame.Row(y) + x * 4;
    return {p[0], p[1], p[2]};
  }

  engine::TempDirectory folder;
  std::string file;
  engine::Image* image = nullptr;
  engine::UIElement element;
  // Declared before `painter`, which is built on it: members are destroyed in reverse order, so
  // the frame outlives the painter.
  render::Bitmap frame{100, 100};
  std::unique_ptr<desktop::UiRenderer> painter;
};

TEST_F(UiRendererPictureTest, APictureFileIsDrawnOverItsRectangle) {
  render::Bitmap red(4, 4);
  // Sets red and alpha only; the pure red expected below relies on green and blue starting at
  // zero.
  for (std::size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = red.pixels[i + 3] = 255;
  file = (folder.Path() / "red.png").string();
  ASSERT_EQ(render::ImageCodec::WritePng(file, red), "");
  Paint();
  EXPECT_EQ(Pixel(50, 50), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(5, 5), (std::array<int, 3>{18, 16, 32})) << "the backdrop around it";
  EXPECT_EQ(Warnings().size(), 0u);
}

// A video's frames are converted to the size they are shown at; the player asks before its first frame,
// while the display is still transparent (it shows nothing until the clip is prepared).
TEST_F(UiRendererPictureTest, AVideoDisplaySaysItsSizeWhileTransparentAndShowsNothing) {
  auto& raw = engine::SceneObject::Create("Video").AddComponent<engine::RawImage>();
  raw.texture = std::make_shared<engine::VideoTexture>();
  raw.color = {0, 0, 0, 0};
  engine::VideoFrame white;
  white.width = white.height = 8;
  white.rgba.assign(8 * 8 * 4, 255);
  raw.texture->Upload(white);
  // With the image cleared, the video display is the only thing this element can draw.
  element.image = nullptr;
  element.rawImage = &raw;
  element.canvasRect = {10, 30, 50, 40};
  Paint();
  EXPECT_EQ(raw.texture->DisplaySize(), (std::pair<int, int>{50, 40}));
  EXPECT_EQ(Pixel(30, 50), (std::array<int, 3>{18, 16, 32})) << "the backdrop, not the frame";
  // Only the tint changes: the frame uploaded earlier must appear now without another upload.
  raw.color = {1, 1, 1, 1};
  Paint();
  EXPECT_EQ(Pixel(30, 50), (std::array<int, 3>{255, 255, 255}));
}

// An opaque frame is drawn from the texture's own pixels, which it still holds afterwards; a frame with
// see-through pixels is blended as straight alpha.
TEST_F(UiRendererPictureTest, AVideoFrameIsDrawnAndLeftWholeOnItsTexture) {
  auto& raw = engine::SceneObject::Create("Video").AddComponent<engine::RawImage>();
  raw.texture = std::make_shared<engine::VideoTexture>();
  element.image = nullptr;
  element.rawImage = &raw;
  element.canvasRect = {10, 30, 50, 40};
  struct Case {
    std::uint8_t alpha;
    std::array<int, 3> shown;  // white over the backdrop (18, 16, 32)
  };
  // The opaque case comes twice, before and after the transparent one, on one texture and one
  // painter, so a blending state left over from alpha 0 would show in the third round.
  for (const Case& c : {Case{255, {255, 255, 255}}, Case{0, {18, 16, 32}}, Case{255, {255, 255, 255}}}) {
    engine::VideoFrame frame;
    frame.width = frame.height = 8;
    frame.rgba.assign(8 * 8 * 4, 255);
    // Colour stays 255 even where alpha is 0. Straight alpha gives 255 x 0 plus the whole
    // backdrop, so (18, 16, 32); taken as premultiplied, the same bytes would add white.
    for (std::size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = c.alpha;
    const std::vector<std::uint8_t> sent = frame.rgba;
    raw.texture->Upload(frame);
    Paint();
    EXPECT_EQ(Pixel(30, 50), c.shown) << "alpha " << int{c.alpha};
    // No upload in between: a first paint that altered the texture's pixels in place would give
    // itself away here or in the comparison below.
    Paint();
    EXPECT_EQ(Pixel(30, 50), c.shown) << "alpha " << int{c.alpha} << ", painted again";
    EXPECT_EQ(raw.texture->Frame().rgba, sent) << "the texture keeps its frame";
  }
}

struct BrokenPicture {
  const char* name;
  const char* bytes;  // nullptr: no file at all
};

class UiRendererBrokenPictureTest : public UiRendererPictureTest,
                                    public ::testing::WithParamInterface<BrokenPicture> {};

TEST_P(UiRendererBrokenPictureTest, IsAFaintBoxAndOneClearLogLineNeverACrash) {
  file = (folder.Path() / GetParam().name).string();
  // For the missing file nothing is written, so the path points into the folder at a name that
  // does not exist.
  if (GetParam().bytes != nullptr) engine::TempDirectory::WriteFile(file, GetParam().bytes);
  image->color = {1, 1, 1, 1};
  Paint();
  Paint();
  ASSERT_EQ(Warnings().size(), 1u) << "once, however often it is drawn";
  const std::string line = Warnings().front();
  EXPECT_NE(line.find("Cannot load the picture"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().name), std::string::npos) << line;
  const auto box = Pixel(50, 50);
  // The backdrop's red is 18 and solid white would be 255, so the bounds accept a white box of
  // roughly 27 to 59 percent cover: 18 + 0.27 x 237 is about 82.
  EXPECT_GT(box[0], 80) << "a faint white box, not a hole";
  EXPECT_LT(box[0], 160) << "and not a solid one";
}

INSTANTIATE_TEST_SUITE_P(Files, UiRendererBrokenPictureTest,
                         ::testing::Values(BrokenPicture{"missing.png", nullptr},
                                           BrokenPicture{"garbage.png", "\x89PNG\r\n\x1a\nnot a picture at all"},
                                           BrokenPicture{"cut.jpg", "\xFF\xD8\xFF\xE0"},
                                           BrokenPicture{"words.png", "hello"}),
                         [](const auto& info) {
                           // GoogleTest allows no dot in a test name, so "missing.png" becomes
                           // "missing". The part before the dot must therefore differ between
                           // entries.
                           std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
