/*
 * Builds small WAVE files in memory and checks what the decoder makes of them. One helper writes a
 * ramp from -0.5 to 0.5 in a chosen format, so that a few samples at known places show whether
 * width, sign, byte order and channel layout were read right. The same helper's bytes, given odd
 * header values or cut at chosen offsets, serve for most refusals and for a data chunk that ends
 * early.
 */
#include "platform/web/WavDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A WAVE file of `frames` frames: a ramp in every channel, written in the given format.
std::vector<std::uint8_t> Wave(int format, int channels, int rate, int bits, int frames) {
  std::vector<std::uint8_t> data;
  auto put = [&](std::uint64_t value, int bytes) {
    // Low byte first, as RIFF stores numbers: put(44100, 4) writes 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const int frameBytes = channels * bits / 8;
  data.insert(data.end(), {'R', 'I', 'F', 'F'});
  // 36 is what follows this field before the samples: 4 bytes of WAVE, 8 + 16 of format chunk and
  // 8 of data chunk header.
  put(36 + frames * frameBytes, 4);
  data.insert(data.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(format, 2);
  put(channels, 2);
  put(rate, 4);
  put(rate * frameBytes, 4);
  put(frameBytes, 2);
  put(bits, 2);
  data.insert(data.end(), {'d', 'a', 't', 'a'});
  put(frames * frameBytes, 4);
  for (int f = 0; f < frames; ++f) {
    const double level = frames > 1 ? -0.5 + static_cast<double>(f) / (frames - 1) : 0.0;  // -0.5 .. 0.5
    for (int c = 0; c < channels; ++c) {
      if (format == 3) {
        float value = static_cast<float>(level);
        std::uint32_t raw;
        std::memcpy(&raw, &value, 4);
        put(raw, 4);
      } else if (bits == 8) {
        // 8-bit samples are unsigned with silence at 128, so the ramp runs from 64 to 192.
        put(static_cast<std::uint8_t>(128 + static_cast<int>(level * 128)), 1);
      } else {
        const auto scaled = static_cast<std::int64_t>(level * static_cast<double>(1ll << (bits - 1)));
        // The cast keeps the two's complement bits and put drops the upper bytes: at 16 bits, -0.5
        // becomes -16384 and is written as 00 C0.
        put(static_cast<std::uint64_t>(scaled), bits / 8);
      }
    }
  }
  return data;
}

// The name becomes the end of the test's name, so it has to be unique and hold only letters,
// digits and underscores.
struct Format {
  std::string name;
  int format, channels, bits;
};

class WavFormatTest : public ::testing::TestWithParam<Format> {};

TEST_P(WavFormatTest, ReadsTheRampAtTheMixersRateInOneOrTwoChannels) {
  const Format& f = GetParam();
  std::string error;
  auto sound = web::WavDecoder::Decode(Wave(f.format, f.channels, 44100, f.bits, 101), 44100, error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(sound->channels, std::min(f.channels, 2));
  ASSERT_EQ(sound->Frames(), 101u);
  EXPECT_NEAR(sound->samples.front(), -0.5f, 0.01f);
  // Samples are interleaved, so frame 50, the middle of the 101, begins at 50 times the channel
  // count.
  EXPECT_NEAR(sound->samples[50 * sound->channels], 0.0f, 0.01f);
  EXPECT_NEAR(sound->samples.back(), 0.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Formats, WavFormatTest,
                         ::testing::Values(Format{"pcm8_mono", 1, 1, 8}, Format{"pcm16_mono", 1, 1, 16},
                                           Format{"pcm16_stereo", 1, 2, 16}, Format{"pcm24_stereo", 1, 2, 24},
                                           Format{"pcm32_mono", 1, 1, 32}, Format{"float_stereo", 3, 2, 32},
                                           Format{"pcm16_six_channels", 1, 6, 16}),
                         [](const auto& info) { return info.param.name; });

TEST(WavDecoderTest, ResamplesToTheMixersRateKeepingTheLength) {
  std::string error;
  auto sound = web::WavDecoder::Decode(Wave(1, 1, 22050, 16, 22050), 44100, error);
  ASSERT_TRUE(sound) << error;
  // One second either way.
  EXPECT_NEAR(static_cast<double>(sound->Frames()), 44100.0, 2.0);
  // The ramp crosses 0 at its middle, so this fails if the resampled sound is shifted or
  // stretched.
  EXPECT_NEAR(sound->samples[sound->Frames() / 2], 0.0f, 0.01f);
}

TEST(WavDecoderTest, RefusesWhatIsNotASoundItCanRead) {
  const auto good = Wave(1, 1, 44100, 16, 10);
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string reason;
  };
  std::vector<Case> cases{
      {"empty", {}, "not a RIFF WAVE"},
      {"text", std::vector<std::uint8_t>(20, 'x'), "not a RIFF WAVE"},
      {"no format chunk", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "no format chunk"},
      {"compressed", Wave(2, 1, 44100, 16, 10), "not PCM or float"},
      {"12 bits", Wave(1, 1, 44100, 12, 10), "not PCM or float"},
      {"rate 0", Wave(1, 1, 0, 16, 10), "out of range"},
  };
  auto cut = good;
  cut.resize(30);  // the format chunk says 16 bytes; 6 are there
  cases.push_back({"cut format", cut, "cut short"});
  auto noData = good;
  // 12 bytes of RIFF header, 8 of chunk header and 16 of format make 36, so the file ends where
  // the data chunk would start.
  noData.resize(36);
  cases.push_back({"no data chunk", noData, "no data chunk"});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(web::WavDecoder::Decode(c.bytes, 44100, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(WavDecoderTest, ADataChunkLongerThanTheFileGivesWhatIsThere) {
  auto bytes = Wave(1, 1, 44100, 16, 100);
  bytes.resize(bytes.size() - 100);  // 50 frames missing; the header still says 100
  std::string error;
  auto sound = web::WavDecoder::Decode(bytes, 44100, error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(sound->Frames(), 50u);
}

}  // namespace
