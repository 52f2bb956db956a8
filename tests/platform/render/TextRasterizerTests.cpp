#include "platform/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/storage/TempDirectory.h"

namespace {

using render::Bitmap;
using render::TextRasterizer;
using render::TextStyle;

constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Alignment 0 is left, 1 centred and 2 right. The face is white and the outline red, so the green
// channel alone tells them apart.
TextStyle Style(int alignment = 1, int outline = 0) {
  TextStyle style;
  style.fontFile = FONT;
  style.pixelSize = 20;
  style.alignment = alignment;
  style.color = {1, 1, 1, 1};
  style.outlinePixels = outline;
  style.outlineColor = {1, 0, 0, 1};
  return style;
}

// The first and last columns with any ink in rows [top, bottom).
std::pair<int, int> InkColumns(const Bitmap& bitmap, int top, int bottom) {
  // The starting values are reversed on purpose: rows without ink return the width and -1, a first
  // column beyond the last.
  int first = bitmap.width;
  int last = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      // The threshold ignores the faintest smoothed edge pixels, which would otherwise shift the
      // measured columns.
      if (bitmap.Row(y)[x * 4 + 3] > 64) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

TEST(TextRasterizerTest, TextWiderThanItsWidthWrapsAtSpacesIntoMoreLines) {
  TextRasterizer text;
  const Bitmap oneLine = text.Render("Choose your language", Style(), 1000);
  const Bitmap wrapped = text.Render("Choose your language", Style(), 150);
  ASSERT_FALSE(oneLine.Empty());
  EXPECT_LE(wrapped.width, 150) << "each line fits";
  // Half as much height again can't come from one line, and the check needs no exact line height:
  // 24 pixels would require more than 36.
  EXPECT_GT(wrapped.height, oneLine.height * 3 / 2) << "two lines or more";
  // At a width of 1000 nothing has to wrap, so the extra height can only come from the line break.
  const Bitmap broken = text.Render("Choose\nyour", Style(), 1000);
  EXPECT_GT(broken.height, oneLine.height * 3 / 2) << "a line break always breaks";
}

TEST(TextRasterizerTest, ShorterLinesAreAlignedLeftCentredOrRightInTheBlock) {
  TextRasterizer text;
  const std::string lines = "a much longer line\nshort";
  const Bitmap left = text.Render(lines, Style(0), 1000);
  const Bitmap centre = text.Render(lines, Style(1), 1000);
  const Bitmap right = text.Render(lines, Style(2), 1000);
  // With two lines in the block, the lower half holds the short one.
  const int half = left.height / 2;
  const auto l = InkColumns(left, half, left.height);
  const auto c = InkColumns(centre, half, centre.height);
  const auto r = InkColumns(right, half, right.height);
  EXPECT_LT(l.first, 4);
  EXPECT_GT(r.second, right.width - 5);
  // Compares the empty columns on both sides: in a block 100 wide, ink from 30 to 69 leaves 30 on
  // the left and 100 - 1 - 69 = 30 on the right.
  EXPECT_NEAR(c.first, centre.width - 1 - c.second, 3) << "as much room on either side";
  EXPECT_LT(l.first, c.first);
  EXPECT_LT(c.first, r.first);
}

TEST(TextRasterizerTest, AnOutlineWidensTheTextAndShowsItsColourRoundTheLetters) {
  TextRasterizer text;
  const Bitmap plain = text.Render("Next", Style(), 1000);
  const Bitmap outlined = text.Render("Next", Style(1, 3), 1000);
  // Three outline pixels on each side add 3 + 3 = 6.
  EXPECT_EQ(outlined.width, plain.width + 6);
  EXPECT_EQ(outlined.height, plain.height + 6);
  bool red = false;
  bool white = false;
  for (std::size_t i = 0; i < outlined.pixels.size(); i += 4) {
    const std::uint8_t* p = outlined.pixels.data() + i;
    // Only nearly opaque pixels are judged, because premultiplied colours are dimmed at smoothed
    // edges and could match neither test.
    if (p[3] > 240 && p[0] > 240 && p[1] < 20) red = true;
    if (p[3] > 240 && p[0] > 240 && p[1] > 240) white = true;
  }
  EXPECT_TRUE(red) << "the outline";
  EXPECT_TRUE(white) << "the face over it";
}

TEST(TextRasterizerTest, AFontThatDoesNotOpenGivesNoBitmap) {
  TextRasterizer text;
  TextStyle style = Style();
  style.fontFile = "/nonexistent/font.ttf";
  // A font that can't be opened is an ordinary result, reported as false here and as an empty
  // bitmap below.
  EXPECT_FALSE(text.CanOpen(style.fontFile, 20));
  EXPECT_TRUE(text.Render("Hello", style, 100).Empty());
}

TEST(TextRasterizerTest, EverySizeOfAFontComesFromTheFileReadOnceAndAFontThatArrivesLaterOpens) {
  // Read once: a label that tries sizes to fit holds one copy of the file, however many sizes it tried.
  engine::TempDirectory folder;
  const auto copy = folder.Path() / "font.ttf";
  std::filesystem::copy_file(FONT, copy);
  TextRasterizer text;
  TextStyle style = Style();
  style.fontFile = copy.string();
  const int width = text.Measure("Next", style, 1000).width;
  ASSERT_GT(width, 0);
  std::filesystem::remove(copy);
  style.pixelSize = 40;
  EXPECT_GT(text.Measure("Next", style, 1000).width, width) << "another size, with the file gone";
  // A font that was not there yet (its download still on the way) opens once it is.
  TextStyle late = Style();
  late.fontFile = (folder.Path() / "late.ttf").string();
  EXPECT_FALSE(text.CanOpen(late.fontFile, 20));
  engine::TempDirectory::WriteFile(late.fontFile, "");
  EXPECT_FALSE(text.CanOpen(late.fontFile, 21)) << "an empty file is no font";
  std::filesystem::copy_file(FONT, late.fontFile, std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(text.CanOpen(late.fontFile, 22));
}

TEST(TextRasterizerTest, DevanagariIsShapedIntoFewerGlyphsThanLetters) {
  // "क्ष" is three code points that shape into one conjunct; drawn letter by letter it would be wider.
  constexpr const char* DEVANAGARI = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf";
  TextRasterizer text;
  TextStyle style = Style();
  style.fontFile = DEVANAGARI;
  style.script = "Deva";
  // Fonts differ between machines, so a missing one skips the test instead of failing it.
  if (!text.CanOpen(DEVANAGARI, 20)) GTEST_SKIP() << "no Devanagari font";
  const Bitmap conjunct = text.Render("क्ष", style, 1000);
  // The spaces keep the signs from joining, so this is the width of the unshaped pieces, gaps
  // included.
  const Bitmap apart = text.Render("क ् ष", style, 1000);
  ASSERT_FALSE(conjunct.Empty());
  EXPECT_LT(conjunct.width * 2, apart.width);
}

}  // namespace

namespace {

TEST(TextRasterizerTest, TextTooWideForItsBoxShrinksToTheLargestSizeThatFitsAndNoFurtherThanTheFloor) {
  TextRasterizer text;
  TextStyle style = Style();
  style.pixelSize = 40;
  const int wide = text.Measure("Configurações", style, 10000).width;
  ASSERT_GT(wide, 0);
  // A box a fifth narrower than the word at 40 px: a smaller size fits, one pixel more does not.
  const int box = wide * 4 / 5;
  const int fitted = text.FitPixelSize("Configurações", style, box, 200, 20);
  EXPECT_LT(fitted, 40);
  EXPECT_GT(fitted, 20);
  TextStyle at = style;
  at.pixelSize = fitted;
  EXPECT_TRUE(text.Fits("Configurações", at, box, 200));
  at.pixelSize = fitted + 1;
  EXPECT_FALSE(text.Fits("Configurações", at, box, 200));
  // Text that fits keeps its size; text that cannot fit even at the floor gets the floor.
  EXPECT_EQ(text.FitPixelSize("Configurações", style, wide + 4, 200, 20), 40);
  EXPECT_EQ(text.FitPixelSize("Configurações", style, wide / 4, 200, 30), 30);
  // Two words that wrap fit as two lines only where the box is tall enough for both.
  EXPECT_TRUE(text.Fits("Política de Privacidade", style, wide, 200));
  EXPECT_FALSE(text.Fits("Política de Privacidade", style, wide, 60));
}

}  // namespace
