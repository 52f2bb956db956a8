/*
 * Packs coloured pictures into one sheet and checks where each landed and that its pixels came
 * along. A different red value per picture lets a pixel read back from the sheet tell which sprite
 * was drawn there.
 */
#include "tools/assetgen/drawing/AtlasSheet.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace content::generator;

TEST(AssetGenAtlasSheetTest, SpritesDoNotOverlapStayInsideAndKeepTheirPixels) {
  std::vector<NamedPicture> pictures;
  for (int i = 0; i < 9; ++i) {
    // The widths run from 100 to 180 and add up to 1260, so a 400 wide sheet needs several rows.
    Canvas picture(100 + i * 10, 80);
    picture.FillAll(Rgba{static_cast<float>(i) / 10.0f, 0.5f, 1.0f, 1.0f});
    pictures.push_back({"sprite" + std::to_string(i), picture});
  }
  const AtlasSheet atlas = PackAtlas(pictures, 400, 2);
  ASSERT_EQ(atlas.sprites.size(), pictures.size());
  EXPECT_LE(atlas.sheet.Width(), 400);
  for (std::size_t i = 0; i < atlas.sprites.size(); ++i) {
    const PackedSprite& a = atlas.sprites[i];
    EXPECT_EQ(a.name, pictures[i].name);
    EXPECT_EQ(a.width, pictures[i].picture.Width());
    EXPECT_LE(a.x + a.width, atlas.sheet.Width());
    EXPECT_LE(a.y + a.height, atlas.sheet.Height());
    EXPECT_NEAR(atlas.sheet.Pixel(a.x + 3, a.y + 3).r, static_cast<float>(i) / 10.0f, 1e-5);
    EXPECT_FLOAT_EQ(atlas.sheet.Pixel(a.x + a.width - 1, a.y + a.height - 1).a, 1.0f);
    for (std::size_t j = i + 1; j < atlas.sprites.size(); ++j) {
      const PackedSprite& b = atlas.sprites[j];
      // Two sprites are apart when a gap of at least 2 separates them on either axis: one at x 0
      // and 100 wide allows a neighbour beside it from x 102.
      const bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x || a.y + a.height + 2 <= b.y ||
                         b.y + b.height + 2 <= a.y;
      EXPECT_TRUE(apart) << a.name << " and " << b.name;
    }
  }
}

TEST(AssetGenAtlasSheetTest, ASpriteWiderThanTheSheetIsRefused) {
  EXPECT_THROW(PackAtlas({{"huge", Canvas(500, 10)}}, 400), std::invalid_argument);
}

}  // namespace
