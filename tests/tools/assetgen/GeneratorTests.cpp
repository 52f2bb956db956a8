// The asset folder made at build time: complete (every address the app loads is there with the right
// type), readable by the catalogue, decodable, and the same bytes when made again.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/media/VideoDecoder.h"
#include "support/EngineFixture.h"
#include "tools/assetgen/Generator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path ASSETS{QUELMAR_ASSET_DIR};

json ReadManifest(const fs::path& folder) {
  std::ifstream in(folder / content::generator::MANIFEST_FILE);
  return json::parse(in);
}

// Parses the manifest afresh on every call and returns copies. Two entries with one address fold
// into the later one, so the entry count in TheCatalogueAcceptsEveryEntry is taken from the raw
// list instead.
std::map<std::string, json> EntriesByAddress() {
  std::map<std::string, json> entries;
  const json manifest = ReadManifest(ASSETS);
  for (const json& entry : manifest["entries"]) entries[entry["address"].get<std::string>()] = entry;
  return entries;
}

// Binary mode keeps line endings and zero bytes as they are. A file that can't be opened gives an
// empty string, so callers check the size before they index into the result.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Returns null when the file can't be decoded or converted. RGBA32 is defined by byte order, red
// first in memory on either endianness, and PixelAt counts on that.
Surface Decode(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) return nullptr;
  Surface rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(loaded);
  return rgba;
}

// RGBA of one pixel, 0..255.
std::array<int, 4> PixelAt(const SDL_Surface& surface, int x, int y) {
  // Rows lie `pitch` bytes apart, which can be more than width * 4 when SDL pads them. Nothing
  // checks x and y, so the caller must keep them inside the surface.
  const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
  return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
}

// ---------------------------------------------------------------------------------------------------
// Every address the app asks the catalogue for, with the type it expects there.

struct NamedAddress {
  std::string address;
  engine::AssetType type;
};

std::string Numbered(const std::string& before, int n, const std::string& after) {
  return before + std::to_string(n) + after;
}

// Gives 14 fixed addresses and four numbered families of ten, 54 in all. An address the app starts
// to load has to be added here by hand, or the suite below won't look for it.
std::vector<NamedAddress> AddressesTheAppLoads() {
  using engine::AssetType;
  std::vector<NamedAddress> addresses = {
      {"Assets/Sprites/Gameplay/SpriteAtlas/HairClipperPreviews.spriteatlas", AssetType::SpriteAtlas},
      {"Assets/Sprites/SpriteAtlas/StunGunPreviews.spriteatlas", AssetType::SpriteAtlas},
      {"Assets/Sprites/SpriteAtlas/GunPreviews.spriteatlas", AssetType::SpriteAtlas},
      {"Assets/Sprites/SpriteAtlas/TimeBombPreviews.spriteatlas", AssetType::SpriteAtlas},
      {"Assets/Sprites/SpriteAtlas/GunBackGrounds.spriteatlas", AssetType::SpriteAtlas},
      {"Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Common.mat", AssetType::FontMaterial},
      {"Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - StunGun.mat", AssetType::FontMaterial},
      {"Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - HairCut.mat", AssetType::FontMaterial},
      {"Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - TimeBomb.mat", AssetType::FontMaterial},
      {"Assets/Fonts/Sigmar-Regular SDF-en-pt-es Material-Home - RealGun.mat", AssetType::FontMaterial},
      {"Assets/Fonts/noto-sans-vi Material - Common.mat", AssetType::FontMaterial},
      {"Assets/Fonts/noto-sans-ru Material - Common.mat", AssetType::FontMaterial},
      {"Assets/Fonts/NotoSansDevanagari_Condensed-Regular SDF-hi Common.mat", AssetType::FontMaterial},
      {"Assets/Art_Video/BombExplosion/Bomb_Explosion.mp4", AssetType::Video},
  };
  for (int n = 1; n <= 10; ++n) {
    addresses.push_back({Numbered("Assets/Sprites/Gameplay/Gun/BackGrounds/Other_Gameplay_Gun_Background", n, ".jpg"),
                         AssetType::Image});
    addresses.push_back({Numbered("Assets/SFX/GunSounds/Gun_", n, ".wav"), AssetType::Sound});
    addresses.push_back({Numbered("Assets/SFX/Taser/Taser_", n, ".wav"), AssetType::Sound});
    addresses.push_back({Numbered("Assets/SFX/Hair Clipper/Hair Clipper_", n, ".wav"), AssetType::Sound});
  }
  return addresses;
}

class AssetGenCatalogueAddressTest : public ::testing::TestWithParam<NamedAddress> {};

TEST_P(AssetGenCatalogueAddressTest, TheCatalogueHasTheAddressWithItsType) {
  engine::AssetCatalogue catalogue;
  // Asks only that the manifest was read, not that it is Clean(): a problem in one entry then
  // needn't fail all 54 cases here.
  ASSERT_TRUE(catalogue.LoadManifest(ASSETS).read);
  const auto type = catalogue.TypeOf(GetParam().address);
  ASSERT_TRUE(type.has_value()) << GetParam().address;
  EXPECT_EQ(*type, GetParam().type) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(AddressesTheAppLoads, AssetGenCatalogueAddressTest,
                         ::testing::ValuesIn(AddressesTheAppLoads()));

// ---------------------------------------------------------------------------------------------------

TEST(AssetGenGeneratedManifestTest, TheCatalogueAcceptsEveryEntry) {
  engine::AssetCatalogue catalogue;
  const engine::ManifestReport report = catalogue.LoadManifest(ASSETS);
  for (const auto& problem : report.problems) ADD_FAILURE() << problem.Describe();
  EXPECT_TRUE(report.Clean()) << report.error;
  // Counted from the raw manifest, so an entry the catalogue left out shows up as a smaller
  // number.
  EXPECT_EQ(report.added, ReadManifest(ASSETS)["entries"].size());
}

struct AtlasCase {
  std::string address;
  std::string pattern;  // sprite names with the number in place of {0}
  // One more sprite outside the numbered run; an empty name skips the check for it. Its size isn't
  // compared.
  std::string extraSprite;
  int width;
  int height;
};

// WithParamInterface instead of TestWithParam, because EngineTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class AssetGenAtlasSpritesTest : public testsupport::EngineTest, public ::testing::WithParamInterface<AtlasCase> {};

TEST_P(AssetGenAtlasSpritesTest, TheAtlasLoadsWithExactlyTheNamedSprites) {
  auto catalogue = std::make_shared<engine::AssetCatalogue>();
  ASSERT_TRUE(catalogue->LoadManifest(ASSETS).Clean());
  const AtlasCase& atlasCase = GetParam();
  engine::AssetLoadHandle handle = catalogue->LoadAsync<engine::SpriteAtlas>(atlasCase.address);
  // The load is asynchronous, so the handle is looked at only after three frames have run; a load
  // that needed more would fail the next line.
  RunFrames(3);
  ASSERT_TRUE(handle.Succeeded());
  const auto atlas = handle.ResultAs<engine::SpriteAtlas>();
  ASSERT_NE(atlas, nullptr);
  std::set<std::string> expected;
  for (int n = 1; n <= 10; ++n) {
    std::string name = atlasCase.pattern;
    // 3 is the length of "{0}": "Other_Gameplay_Gun{0}" with 10 becomes "Other_Gameplay_Gun10". A
    // pattern without the mark makes find return npos, and replace then throws.
    name.replace(name.find("{0}"), 3, std::to_string(n));
    expected.insert(name);
    const auto sprite = atlas->GetSprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_EQ(sprite->Width(), atlasCase.width) << name;
    EXPECT_EQ(sprite->Height(), atlasCase.height) << name;
  }
  if (!atlasCase.extraSprite.empty()) {
    expected.insert(atlasCase.extraSprite);
    EXPECT_NE(atlas->GetSprite(atlasCase.extraSprite), nullptr);
  }
  const auto names = atlas->SpriteNames();
  // Comparing whole sets catches both a missing sprite and one that wasn't expected. Names listed
  // twice would collapse into one here.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  handle.Release();
}

INSTANTIATE_TEST_SUITE_P(FiveAtlases, AssetGenAtlasSpritesTest,
                         ::testing::Values(AtlasCase{"Assets/Sprites/SpriteAtlas/StunGunPreviews.spriteatlas",
                                                     "Other_Gameplay_Taser{0}", "Button_Select_Taser", 400, 400},
                                           AtlasCase{"Assets/Sprites/SpriteAtlas/GunPreviews.spriteatlas",
                                                     "Other_Gameplay_Gun{0}", "Button_Select_Gun", 400, 400},
                                           AtlasCase{"Assets/Sprites/SpriteAtlas/TimeBombPreviews.spriteatlas",
                                                     "Other_Gameplay_TimeBomb{0}", "Button_Select_TimeBomb", 400, 400},
                                           AtlasCase{
                                               "Assets/Sprites/Gameplay/SpriteAtlas/HairClipperPreviews.spriteatlas",
                                               "Other_Gameplay_HairClipper{0}", "Button_Select_HairClipper", 400, 400},
                                           AtlasCase{"Assets/Sprites/SpriteAtlas/GunBackGrounds.spriteatlas",
                                                     "Other_PopupBackground_Background{0}", "", 216, 468}));

// ---------------------------------------------------------------------------------------------------

TEST(AssetGenGeneratedPicturesTest, EveryImageDecodesAtTheSizeItsEntryGives) {
  for (const auto& [address, entry] : EntriesByAddress()) {
    if (entry["type"] != "image") continue;
    const Surface picture = Decode(ASSETS / entry["file"].get<std::string>());
    // A null picture has no size to compare, so the first file that doesn't decode ends the test;
    // a wrong size lets the loop go on.
    ASSERT_NE(picture, nullptr) << address << ": " << IMG_GetError();
    EXPECT_EQ(picture->w, entry["width"].get<int>()) << address;
    EXPECT_EQ(picture->h, entry["height"].get<int>()) << address;
  }
}

// Looks at the first bytes as well as decoding, because IMG_Load recognises a format mostly by its
// content: a PNG saved under a .jpg name would decode just as well.
TEST(AssetGenGeneratedPicturesTest, GunBackgroundsAreFullScreenJpegPictures) {
  const auto entries = EntriesByAddress();
  for (int n = 1; n <= 10; ++n) {
    const std::string address =
        Numbered("Assets/Sprites/Gameplay/Gun/BackGrounds/Other_Gameplay_Gun_Background", n, ".jpg");
    const fs::path file = ASSETS / entries.at(address)["file"].get<std::string>();
    const std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 3u);
    // 0xFF 0xD8 is the marker that opens a JPEG file. The cast matters because plain char may be
    // signed, and 0xFF would then read as -1 and not match.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF) << address;
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8) << address;
    const Surface picture = Decode(file);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 1080);
    EXPECT_EQ(picture->h, 2340);
  }
}

// The preview pictures of one mode, cut out of its atlas sheet as premultiplied RGBA in 0..1.
class PreviewSheet {
 public:
  // Takes an atlas entry from the manifest, decodes its sheet and averages every named rectangle
  // into cells. If the sheet can't be decoded the object stays empty and the lookups below throw,
  // so callers check Loaded() first.
  explicit PreviewSheet(const json& atlas) {
    const Surface sheet = Decode(ASSETS / atlas["file"].get<std::string>());
    if (!sheet) return;
    for (const json& sprite : atlas["sprites"]) {
      const auto r = sprite["rect"].get<std::vector<int>>();
      Picture& picture = _pictures[sprite["name"].get<std::string>()];
      // Compared in cells of 4 x 4 pixels: what tells items apart is shape and colour, not single pixels.
      picture.width = r[2] / 4;
      // Whole cells only: 400 pixels give 100 cells, and 403 would too, with the last three pixels
      // left out. The loops below run to height * 4 for the same reason, so no pixel lands outside
      // the array.
      picture.height = r[3] / 4;
      picture.values.assign(static_cast<std::size_t>(picture.width * picture.height * 4), 0.0f);
      for (int y = 0; y < picture.height * 4; ++y) {
        for (int x = 0; x < picture.width * 4; ++x) {
          const auto p = PixelAt(*sheet, r[0] + x, r[1] + y);
          const float alpha = static_cast<float>(p[3]) / 255.0f;
          // Pixel (5, 9) of a picture 100 cells wide falls in cell (1, 2), whose four values start
          // at (2 * 100 + 1) * 4 = 804.
          float* cell = &picture.values[static_cast<std::size_t>(((y / 4) * picture.width + x / 4) * 4)];
          // Each of a cell's 16 pixels adds a sixteenth, so the cell ends as their mean. Colour is
          // weighted by alpha, so the hidden colour of transparent pixels doesn't count as a
          // difference.
          for (int c = 0; c < 3; ++c) cell[c] += static_cast<float>(p[c]) / 255.0f * alpha / 16.0f;
          cell[3] += alpha / 16.0f;
        }
      }
    }
    _loaded = true;
  }
  bool Loaded() const { return _loaded; }

  // Share of the sprite's pixels that are more than half opaque.
  double OpaqueShare(const std::string& name) const {
    const Picture& picture = _pictures.at(name);
    int opaque = 0;
    // Index 3 and every fourth after it are the alphas, so this counts 4 x 4 cells by their mean
    // alpha, not single pixels. With 10,000 cells, 800 opaque ones give a share of 0.08.
    for (std::size_t i = 3; i < picture.values.size(); i += 4) opaque += picture.values[i] > 0.5f ? 1 : 0;
    return static_cast<double>(opaque) / (picture.width * picture.height);
  }
  // Looks at the four corner cells. Alpha can't be negative and the sum starts from zero, so an
  // exact zero means that all 16 pixels of the cell are fully transparent.
  bool CornersClear(const std::string& name) const {
    const Picture& p = _pictures.at(name);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{p.width - 1, 0}, std::pair{0, p.height - 1},
                        std::pair{p.width - 1, p.height - 1}}) {
      if (p.values[static_cast<std::size_t>((y * p.width + x) * 4 + 3)] != 0.0f) return false;
    }
    return true;
  }
  // Mean absolute difference over all channels, 0..1.
  double Difference(const std::string& a, const std::string& b) const {
    // The sum is spread over four channels: red differing by 0.1 in every cell, with the rest
    // equal, gives 0.025. Both pictures should have the same size, since the sum is divided by the
    // length of `a`.
    const auto& va = _pictures.at(a).values;
    const auto& vb = _pictures.at(b).values;
    double sum = 0.0;
    for (std::size_t i = 0; i < va.size() && i < vb.size(); ++i) sum += std::abs(va[i] - vb[i]);
    return sum / static_cast<double>(va.size());
  }

 private:
  // Sizes are in cells. `values` holds red, green, blue and alpha for one cell after another, row
  // by row.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<float> values;
  };
  bool _loaded = false;
  std::map<std::string, Picture> _pictures;
};

class AssetGenPreviewPicturesTest : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(AssetGenPreviewPicturesTest, EachPreviewStandsOutFromItsNeighboursOnAClearBackground) {
  const auto& [atlasAddress, prefix] = GetParam();
  // The map is a temporary that lives until the end of this statement. That is enough, because the
  // constructor copies what it needs into the sheet.
  const PreviewSheet sheet(EntriesByAddress().at(atlasAddress));
  ASSERT_TRUE(sheet.Loaded());
  for (int n = 1; n <= 10; ++n) {
    const std::string name = prefix + std::to_string(n);
    EXPECT_TRUE(sheet.CornersClear(name)) << name;
    EXPECT_GT(sheet.OpaqueShare(name), 0.08) << name << " is nearly empty";
    EXPECT_LT(sheet.OpaqueShare(name), 0.85) << name << " fills its whole square";
    // Starting at n + 1 compares every pair once, 45 pairs for ten previews.
    for (int other = n + 1; other <= 10; ++other) {
      const std::string otherName = prefix + std::to_string(other);
      // Two items of one kind in other colours differ by about 0.02; a copy, or a change of one small
      // part only, stays below 0.005.
      EXPECT_GT(sheet.Difference(name, otherName), 0.012) << name << " looks like " << otherName;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    FourModes, AssetGenPreviewPicturesTest,
    ::testing::Values(
        std::pair<std::string, std::string>{"Assets/Sprites/SpriteAtlas/StunGunPreviews.spriteatlas",
                                            "Other_Gameplay_Taser"},
        std::pair<std::string, std::string>{"Assets/Sprites/SpriteAtlas/GunPreviews.spriteatlas", "Other_Gameplay_Gun"},
        std::pair<std::string, std::string>{"Assets/Sprites/SpriteAtlas/TimeBombPreviews.spriteatlas",
                                            "Other_Gameplay_TimeBomb"},
        std::pair<std::string, std::string>{"Assets/Sprites/Gameplay/SpriteAtlas/HairClipperPreviews.spriteatlas",
                                            "Other_Gameplay_HairClipper"}));

// ---------------------------------------------------------------------------------------------------

struct WavInfo {
  bool valid = false;
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<float> samples;
};

// Accepts just the plain layout: a 44-byte header with "fmt " at 12 and "data" at 36. A file with
// another chunk between them comes back with `valid` false and no samples.
WavInfo ReadWav(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  WavInfo info;
  // WAV numbers are little-endian: the bytes 44 AC 00 00 give 0xAC44, which is 44100. Going
  // through unsigned char stops a byte of 0x80 or more from being sign-extended over the others.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  auto u16 = [&](std::size_t at) { return static_cast<int>(u32(at) & 0xFFFFu); };
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0 ||
      bytes.compare(12, 4, "fmt ") != 0 || bytes.compare(36, 4, "data") != 0) {
    return info;
  }
  // The first size leaves out 8 bytes and the second the whole header, so a cut-off file or
  // trailing bytes are refused. One second of 16-bit mono at 44,100 Hz has 88,200 data bytes,
  // 88,244 in the file and 88,236 in the first field.
  if (u32(4) != bytes.size() - 8 || u32(40) != bytes.size() - 44) return info;
  info.format = u16(20);
  info.channels = u16(22);
  info.rate = static_cast<int>(u32(24));
  info.bits = u16(34);
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    // The cast to 16 bits brings the sign back: 0x8000 becomes -32768 and so -1.0, 0x7FFF just
    // under 1.0.
    info.samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(at))) / 32768.0f);
  }
  info.valid = true;
  return info;
}

TEST(AssetGenGeneratedSoundsTest, EverySoundIsShortAudibleSixteenBitMonoPcm) {
  for (const auto& [address, entry] : EntriesByAddress()) {
    if (entry["type"] != "sound") continue;
    const WavInfo wav = ReadWav(ASSETS / entry["file"].get<std::string>());
    ASSERT_TRUE(wav.valid) << address;
    EXPECT_EQ(wav.format, 1) << address;
    EXPECT_EQ(wav.channels, 1) << address;
    EXPECT_EQ(wav.rate, 44100) << address;
    EXPECT_EQ(wav.bits, 16) << address;
    const double seconds = static_cast<double>(wav.samples.size()) / 44100.0;
    // One sample lasts about 0.000023 s, so a tolerance of 0.000001 s notices a length that is off
    // by a single sample.
    EXPECT_NEAR(entry["lengthSeconds"].get<double>(), seconds, 1e-6) << address;
    EXPECT_GT(seconds, 0.03) << address;
    EXPECT_LE(seconds, 6.0) << address;
    double energy = 0.0;
    for (float s : wav.samples) energy += static_cast<double>(s) * s;
    EXPECT_GT(std::sqrt(energy / static_cast<double>(wav.samples.size())), 0.02) << address << " is silent";
  }
}

TEST(AssetGenGeneratedSoundsTest, LoopingSoundsJoinEndToStartWithoutAJump) {
  for (const auto& [address, entry] : EntriesByAddress()) {
    // The taser's game pictures share the folder name; only sounds loop.
    if (entry["type"] != "sound") continue;
    if (address.find("/Taser/Taser_") == std::string::npos && address.find("/Hair Clipper/") == std::string::npos)
      continue;
    if (address.find("Taser_Start") != std::string::npos) continue;
    const WavInfo wav = ReadWav(ASSETS / entry["file"].get<std::string>());
    ASSERT_TRUE(wav.valid) << address;
    // The step from the last sample back to the first must be no bigger than the steps inside.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < wav.samples.size(); ++i) {
      largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
    }
    EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largestStep) << address;
  }
}

// ---------------------------------------------------------------------------------------------------

TEST(AssetGenGeneratedFontsTest, EveryMaterialNamesAFontFileAndItsOutline) {
  // Counted so that a manifest without font entries can't pass by skipping the whole loop; eight
  // is also the number of font materials in AddressesTheAppLoads.
  std::size_t materials = 0;
  for (const auto& [address, entry] : EntriesByAddress()) {
    if (entry["type"] != "font") continue;
    ++materials;
    const std::string bytes = ReadBytes(ASSETS / entry["file"].get<std::string>());
    ASSERT_GE(bytes.size(), 4u) << address;
    // The length is given because the mark starts with a zero byte; as a plain C string it would
    // compare as empty.
    const bool trueType = bytes.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || bytes.compare(0, 4, "OTTO") == 0 ||
                          bytes.compare(0, 4, "true") == 0;
    EXPECT_TRUE(trueType) << address;
    EXPECT_GT(entry["size"].get<int>(), 0) << address;
    EXPECT_TRUE(entry["properties"]["_OutlineWidth"].is_number()) << address;
    EXPECT_TRUE(entry["properties"]["_OutlineColor"].is_string()) << address;
  }
  EXPECT_EQ(materials, 8u);
}

TEST(AssetGenGeneratedClipTest, TheExplosionClipIsAnMp4WithItsSoundAsTheTrack) {
  const auto entries = EntriesByAddress();
  const json& video = entries.at("Assets/Art_Video/BombExplosion/Bomb_Explosion.mp4");
  EXPECT_EQ(video["file"], "video/Bomb_Explosion.mp4");
  std::string error;
  auto decoder = engine::VideoDecoder::Open(ASSETS / video["file"].get<std::string>(), error);
  ASSERT_TRUE(decoder) << error;
  EXPECT_EQ(decoder->Info().width, video["width"].get<int>());
  EXPECT_EQ(decoder->Info().height, video["height"].get<int>());
  // The length is found by decoding to the end and counting. Whatever status ends the loop, a clip
  // that breaks off early comes out shorter than its entry says.
  int frames = 0;
  while (decoder->DecodeNext() == engine::DecodeStatus::Frame) ++frames;
  const double length = frames / decoder->Info().framesPerSecond;
  EXPECT_NEAR(video["lengthSeconds"].get<double>(), length, 1e-9);
  EXPECT_GE(length, 2.0);
  EXPECT_LE(length, 3.0);
  EXPECT_NEAR(decoder->Info().framesPerSecond, 30.0, 1e-9);
  // The track carries the explosion sound and says which one it is.
  EXPECT_EQ(entries.count(decoder->Info().audioTitle), 1u) << decoder->Info().audioTitle;
  EXPECT_NE(decoder->Info().audioTitle.find("Explosion"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------------

// Makes the folder again, in this process and on a different number of threads than the build did.
class AssetGenRegeneratedFolderTest : public ::testing::Test {
 protected:
  // Runs once for the suite and keeps the result in static members, as GoogleTest makes a new
  // fixture object for each test. The process id in the folder name keeps test runs side by side
  // from sharing a folder.
  static void SetUpTestSuite() {
    _folder = fs::temp_directory_path() / ("quelmar-assetgen-test-" + std::to_string(::getpid()));
    content::generator::GeneratorOptions options;
    options.dataFile = QUELMAR_ASSET_DATA;
    options.outputFolder = _folder;
    options.threads = 3;
    _report = content::generator::GenerateAssets(options);
  }
  static void TearDownTestSuite() { fs::remove_all(_folder); }

  // Keys are paths relative to `root` with forward slashes, so two trees under different roots can
  // be compared by key. Directories are left out.
  static std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      if (item.is_regular_file()) files[fs::relative(item.path(), root).generic_string()] = ReadBytes(item.path());
    }
    return files;
  }

  static inline fs::path _folder;
  static inline content::generator::GeneratorReport _report;
};

TEST_F(AssetGenRegeneratedFolderTest, MakingTheFolderAgainGivesTheSameFilesByteForByte) {
  const auto built = Files(ASSETS);
  const auto again = Files(_folder);
  std::set<std::string> builtNames, againNames;
  for (const auto& [name, bytes] : built) builtNames.insert(name);
  for (const auto& [name, bytes] : again) againNames.insert(name);
  ASSERT_EQ(builtNames, againNames);
  // EXPECT_TRUE on the comparison instead of EXPECT_EQ, which would print both files' raw bytes
  // when they differ. at() can't throw here, as the name sets were found equal above.
  for (const auto& [name, bytes] : built) EXPECT_TRUE(bytes == again.at(name)) << name << " differs";
  EXPECT_EQ(_report.files, built.size() - 1);  // all but the folder's marker
}

TEST(AssetGenGeneratorFolderTest, AFolderWithFilesOfItsOwnIsNotCleared) {
  const fs::path folder = fs::temp_directory_path() / ("quelmar-assetgen-foreign-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // generator looks at the folder.
  std::ofstream(folder / "notes.txt") << "keep me";
  content::generator::GeneratorOptions options;
  options.dataFile = QUELMAR_ASSET_DATA;
  options.outputFolder = folder;
  EXPECT_THROW(content::generator::GenerateAssets(options), std::runtime_error);
  EXPECT_EQ(ReadBytes(folder / "notes.txt"), "keep me");
  fs::remove_all(folder);
}

}  // namespace
