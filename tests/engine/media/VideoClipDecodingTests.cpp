// The video module's decoders, through VideoDecoder: the generated clip's sound against the sound it was
// made from, and hand-made clips that try to make the decoder allocate what their headers claim.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/media/Mp4Reader.h"
#include "engine/media/VideoDecoder.h"
#include "support/Mp4Movie.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path ASSETS = QUELMAR_ASSET_DIR;
fs::path GeneratedClip() { return ASSETS / "video" / "Bomb_Explosion.mp4"; }

// The 16-bit mono samples of a WAV file the generator wrote.
std::vector<std::int16_t> WavSamples(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A WAV file opens with 12 bytes: "RIFF", a size and "WAVE". After that come chunks of a
  // four-letter name, a four-byte size and the data, so the loop hops from header to header until
  // it meets "data".
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) {
      // The size a chunk claims is capped to the bytes that follow its header, so a file cut short
      // gives fewer samples instead of a read past the end.
      std::vector<std::int16_t> samples(std::min<std::size_t>(size, bytes.size() - at - 8) / 2);
      std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
      return samples;
    }
    at += 8 + size;
  }
  return {};
}

// Sum of a * b over the overlap, b shifted by `lag`, over both lengths.
double Correlation(const std::vector<double>& a, const std::vector<double>& b, int lag) {
  // The two energies are summed only where the signals overlap, so shifting doesn't lower the
  // score by itself. The result is 1 for equal shapes whatever their loudness, and a[i] is matched
  // with b[i + lag].
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const long j = static_cast<long>(i) + lag;
    if (j < 0 || j >= static_cast<long>(b.size())) continue;
    ab += a[i] * b[static_cast<std::size_t>(j)];
    aa += a[i] * a[i];
    bb += b[static_cast<std::size_t>(j)] * b[static_cast<std::size_t>(j)];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

std::vector<double> Channel(const std::vector<std::int16_t>& samples, int channels, int channel) {
  std::vector<double> out;
  for (std::size_t i = channel; i < samples.size(); i += channels) out.push_back(samples[i]);
  return out;
}

TEST(VideoClipSoundTest, IsTheExplosionSoundAtTheDevicesRateInStepAndWhole) {
  const std::vector<std::int16_t> original = WavSamples(ASSETS / "sounds" / "bomb" / "Bomb_Explosion.wav");
  ASSERT_GT(original.size(), 44100u);
  const std::vector<double> reference(original.begin(), original.end());
  for (int channels : {1, 2}) {
    engine::VideoAudio audio;
    std::string error;
    ASSERT_TRUE(engine::VideoDecoder::ReadAudio(GeneratedClip(), 44100, channels, audio, error)) << error;
    ASSERT_EQ(audio.sampleRate, 44100);
    ASSERT_EQ(audio.channels, channels);
    // As long as the sound, to a millisecond: the encoder's delay is cut at the start, its padding at the end.
    EXPECT_NEAR(static_cast<double>(audio.samples.size() / channels), static_cast<double>(original.size()), 44.0);
    for (int c = 0; c < channels; ++c) {
      const std::vector<double> decoded = Channel(audio.samples, channels, c);
      const double inStep = Correlation(reference, decoded, 0);
      EXPECT_GT(inStep, 0.9) << channels << " channels";
      // In step: a few samples early or late matches worse.
      for (int lag : {-8, -3, 3, 8}) EXPECT_LT(Correlation(reference, decoded, lag), inStep) << lag;
    }
  }
}

// The process's peak resident size so far, in kilobytes.
long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The generated clip's picture packets and its codec set-up.
struct Pictures {
  std::vector<Bytes> packets;
  std::string setup;
};

Pictures GeneratedPictures() {
  Pictures pictures;
  std::string error;
  // If the clip can't be opened or has no picture track, the result has no packets, and the
  // fixture's SetUp fails on the count.
  auto reader = engine::Mp4Reader::Open(GeneratedClip(), error);
  const engine::Mp4Track* track = reader ? reader->Find(engine::Mp4TrackKind::Picture) : nullptr;
  if (track == nullptr) return pictures;
  for (const engine::Mp4Sample& sample : track->samples) {
    reader->ReadSample(sample, pictures.packets.emplace_back(), error);
  }
  const Bytes& setup = track->EntryBox("vpcC")->body;
  pictures.setup.assign(setup.begin(), setup.end());
  return pictures;
}

// A movie of one picture track holding `packets`, written to a file of its own.
class HandMadeClip {
 public:
  // The file name depends on the process id alone, so two of these alive at once would write to
  // and delete the same file; keep one at a time.
  HandMadeClip(const std::vector<Bytes>& packets, const std::string& setup, const std::string& codec = "vp09")
      : _path(fs::temp_directory_path() / ("quelmar-clip-" + std::to_string(::getpid()) + ".mp4")) {
    testsupport::TrackSpec track;
    track.codec = codec;
    track.width = 640;
    track.height = 640;
    // 512 ticks of 1/15360 second are 1/30 second, so 75 packets last 75 * 512 / 15360 = 2.5
    // seconds. The stsc row puts all the packets in one chunk, in order.
    track.timescale = 15360;
    track.stts = {{static_cast<std::uint32_t>(packets.size()), 512}};
    track.stsc = {{1, static_cast<std::uint32_t>(packets.size()), 1}};
    track.chunks = {0};
    track.sizes.clear();
    std::string media;
    for (const Bytes& packet : packets) {
      track.sizes.push_back(static_cast<std::uint32_t>(packet.size()));
      media.append(packet.begin(), packet.end());
    }
    track.entryBoxes = testsupport::Box("vpcC", setup);
    const Bytes movie = testsupport::Movie({track}, media);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a test opens it.
    std::ofstream(_path, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), movie.size());
  }
  ~HandMadeClip() {
    std::error_code error;
    fs::remove(_path, error);
  }
  const fs::path& Path() const { return _path; }

 private:
  fs::path _path;
};

// Sets `count` bits at bit `at` (most significant first) of `bytes`.
void PutBits(Bytes& bytes, std::size_t at, int count, std::uint32_t value) {
  // Position 36 is in byte 4, and 7 - 36 % 8 = 3 gives the mask 0x08. There is no bounds check: at
  // + count has to stay within the bytes.
  for (int i = 0; i < count; ++i, ++at) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (7 - at % 8));
    if ((value >> (count - 1 - i)) & 1u) {
      bytes[at / 8] |= bit;
    } else {
      bytes[at / 8] &= static_cast<std::uint8_t>(~bit);
    }
  }
}

// A profile 0 key frame's header: marker and flags (8 bits), sync code (24), colour (4), then the size.
constexpr std::size_t KEY_FRAME_SIZE_AT = 36;

// VP9 stores each side less one, so 16000 is written as 15999, and a side up to 65536 fits in 16
// bits. Only the header changes; the data behind it is still that of the real frame.
Bytes KeyFrameClaiming(const Bytes& keyFrame, int width, int height) {
  Bytes claim = keyFrame;
  PutBits(claim, KEY_FRAME_SIZE_AT, 16, static_cast<std::uint32_t>(width - 1));
  PutBits(claim, KEY_FRAME_SIZE_AT + 16, 16, static_cast<std::uint32_t>(height - 1));
  return claim;
}

class VideoClipPictureTest : public ::testing::Test {
 protected:
  // Read once and shared by the tests of this fixture, which must copy the packets before changing
  // them.
  static void SetUpTestSuite() { _pictures = GeneratedPictures(); }
  void SetUp() override {
    // A failed assertion here skips the test body, so the tests can index packets[0] and
    // packets[30] without checks.
    ASSERT_EQ(_pictures.packets.size(), 75u);
    ASSERT_EQ(_pictures.packets[0][0], 0x82) << "the clip starts with a shown profile 0 key frame";
  }
  // Decodes the whole clip; the frames decoded, and the decoder's error.
  static int DecodeAll(const fs::path& file, std::string& error) {
    // -1 means Open refused the clip, with its reason in error; otherwise the count stops at the
    // first step that gives no frame. Converting to 64 x 64 checks that each picture is usable at
    // little cost in memory.
    auto decoder = engine::VideoDecoder::Open(file, error);
    if (!decoder) return -1;
    int frames = 0;
    engine::VideoFrame frame;
    while (decoder->DecodeNext() == engine::DecodeStatus::Frame) {
      if (!decoder->Convert(64, 64, frame)) break;
      ++frames;
    }
    error = decoder->Error();
    return frames;
  }
  static inline Pictures _pictures;
};

// The baseline for the tests below: it shows that the hand-made container itself plays, so a
// refusal there comes from the changed packet or codec.
TEST_F(VideoClipPictureTest, TheGeneratedPacketsInAMovieOfOurOwnDecodeWhole) {
  HandMadeClip clip(_pictures.packets, _pictures.setup);
  std::string error;
  EXPECT_EQ(DecodeAll(clip.Path(), error), 75) << error;
}

TEST_F(VideoClipPictureTest, AFrameClaimingAHugePictureIsRefusedBeforeItCostsMemory) {
  struct Case {
    const char* name;
    std::function<std::vector<Bytes>(std::vector<Bytes>)> change;
    int frames;  // decoded before the clip breaks off
    std::string reason;
  };
  const Case cases[] = {
      {"the first key frame",
       [](std::vector<Bytes> p) {
         // 16000 x 16000 is 256 million pixels, or 384 MB for one 8-bit 4:2:0 picture, far over
         // the 64 MB of growth allowed below.
         p[0] = KeyFrameClaiming(p[0], 16000, 16000);
         return p;
       },
       0, "a picture of 16000 x 16000 is larger than a clip's may be"},
      {"a later key frame, over the pixel limit only",
       [](std::vector<Bytes> p) {
         p[30] = KeyFrameClaiming(p[30], 4000, 4000);
         return p;
       },
       30, "a picture of 4000 x 4000 is larger than a clip's may be"},
      // Without an index naming the frame's bytes, the decoder would take what follows its data for one
      // more frame, whose size nobody checked.
      {"a frame hidden after a frame's data",
       [](std::vector<Bytes> p) {
         Bytes hidden = KeyFrameClaiming(p[0], 16000, 16000);
         // HandMadeClip takes the packet's size after this change, so the container counts the
         // hidden frame as part of packet 1, and all 75 frames still have to decode.
         p[1].insert(p[1].end(), hidden.begin(), hidden.end());
         return p;
       },
       75, ""},
  };
  for (const Case& c : cases) {
    HandMadeClip clip(c.change(_pictures.packets), _pictures.setup);
    // The peak never falls, so the difference counts only memory beyond the highest use so far, in
    // the whole process.
    const long before = PeakResidentKilobytes();
    std::string error;
    EXPECT_EQ(DecodeAll(clip.Path(), error), c.frames) << c.name << ": " << error;
    EXPECT_EQ(error, c.reason) << c.name;
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << c.name << ": kilobytes more at the peak";
  }
}

TEST_F(VideoClipPictureTest, PicturesWeDoNotShowAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::vector<Bytes> packets;
    std::string codec;
    std::string reason;
  };
  // 0x82 is 10000010 in bits and 0xa2 is 10100010: the frame marker 10 stays and the first profile
  // bit is set.
  Bytes profileOne = _pictures.packets[0];
  profileOne[0] = 0xa2;  // the same key frame, marked profile 1 (other chroma than 4:2:0)
  // 0x11 starts with the bits 00, where a VP9 frame has to start with the marker 10.
  const Case cases[] = {
      {"another codec", _pictures.packets, "avc1", "no decoder for avc1 pictures"},
      {"profile 1", {profileOne}, "vp09", "VP9 profile 1"},
      {"not VP9 data", {Bytes(100, 0x11)}, "vp09", "the picture data is corrupt"},
  };
  for (const Case& c : cases) {
    HandMadeClip clip(c.packets, _pictures.setup, c.codec);
    std::string error;
    DecodeAll(clip.Path(), error);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(VideoClipSoundTest, ASoundTrackWeCannotPlayIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    std::string codec;
    std::string entryBoxes;
    std::string reason;
  };
  using testsupport::Box;
  using testsupport::U16;
  using testsupport::U32;
  // The Opus set-up box: version, channel count, pre-skip, sample rate, gain and mapping family. A
  // family other than 0 adds a stream count, a coupled count and one byte per channel, so six
  // channels need 2 + 6 = 8 more bytes.
  const auto dOps = [](int channels, int mapping) {
    return Box("dOps", std::string(1, '\0') + static_cast<char>(channels) + U16(312) + U32(48000) + U16(0) +
                           static_cast<char>(mapping) + std::string(mapping != 0 ? 2 + channels : 0, '\0'));
  };
  const Case cases[] = {
      {"another codec", "mp4a", "", "no decoder for mp4a sound"},
      {"no set-up", "Opus", "", "the sound's set-up is missing or broken"},
      {"six channels", "Opus", dOps(6, 1), "the sound's format is not usable (6 channels, mapping 1)"},
      {"no channel", "Opus", dOps(0, 0), "not usable"},
  };
  for (const Case& c : cases) {
    testsupport::TrackSpec picture;
    testsupport::TrackSpec sound;
    sound.handler = "soun";
    // The track's handler name is what ReadAudio gives back as the title, and the last check
    // expects it even though the sound is refused.
    sound.handlerName = "Assets/SFX/x.wav";
    sound.codec = c.codec;
    sound.entryBoxes = c.entryBoxes;
    sound.timescale = 48000;
    const Bytes movie = testsupport::Movie({picture, sound});
    const fs::path path = fs::temp_directory_path() / ("quelmar-sound-" + std::to_string(::getpid()) + ".mp4");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), movie.size());
    engine::VideoAudio audio;
    std::string error;
    EXPECT_FALSE(engine::VideoDecoder::ReadAudio(path, 44100, 2, audio, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(audio.samples.empty()) << c.name;
    EXPECT_EQ(audio.title, "Assets/SFX/x.wav") << c.name;
    fs::remove(path);
  }
}

}  // namespace
