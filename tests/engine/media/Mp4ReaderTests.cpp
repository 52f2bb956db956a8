/*
 * Checks how MP4 bytes become tracks, each holding a flat list of samples with offset, size, time
 * and duration. One test opens a real clip from the asset folder; the others describe tracks with
 * TrackSpec, let Movie turn them into bytes and pass these through Read, so a single table can be
 * altered at a time. Faults in the boxes and tables are refused at opening, with a null reader and
 * a reason in the error string. A sample lying past the end of the data is reported only when
 * ReadSample asks for it.
 */
#include "engine/media/Mp4Reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/Mp4Movie.h"

namespace {

namespace fs = std::filesystem;

// The asset folder is a macro the build must define as a string. The clip's exact numbers are
// pinned in the first test, so exporting the clip anew with another length, size or codec means
// changing them there.
fs::path GeneratedClip() { return fs::path(QUELMAR_ASSET_DIR) / "video" / "Bomb_Explosion.mp4"; }

using testsupport::Box;
using testsupport::Full;
using testsupport::MediaStart;
using testsupport::Movie;
using testsupport::TrackSpec;
using testsupport::U32;

// Gives null when the bytes are refused, and the reason is then in error.
std::unique_ptr<engine::Mp4Reader> Read(const std::vector<std::uint8_t>& bytes, std::string& error) {
  return engine::Mp4Reader::FromBytes(bytes, error);
}

TEST(Mp4ReaderTest, ReadsTheGeneratedClipsTwoTracksAndEverySampleLiesInTheFile) {
  std::string error;
  auto reader = engine::Mp4Reader::Open(GeneratedClip(), error);
  ASSERT_TRUE(reader) << error;
  const engine::Mp4Track* picture = reader->Find(engine::Mp4TrackKind::Picture);
  const engine::Mp4Track* sound = reader->Find(engine::Mp4TrackKind::Sound);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(picture->codec, "vp09");
  EXPECT_EQ(picture->width, 640);
  EXPECT_EQ(picture->height, 640);
  ASSERT_EQ(picture->samples.size(), 75u);
  EXPECT_EQ(picture->samples.front().time, 0);
  // EntryBox looks up a box nested in the track's sample entry by its four-letter type; this one
  // holds the VP9 decoder's configuration.
  EXPECT_NE(picture->EntryBox("vpcC"), nullptr);
  for (std::size_t i = 1; i < picture->samples.size(); ++i) {
    EXPECT_GT(picture->samples[i].time, picture->samples[i - 1].time) << i;
  }
  EXPECT_EQ(sound->codec, "Opus");
  EXPECT_EQ(sound->channels, 1);
  EXPECT_EQ(sound->handlerName, "Assets/SFX/Bomb/Bomb_Explosion.wav");
  ASSERT_NE(sound->EntryBox("dOps"), nullptr);
  // The encoder's delay is cut by the edit: it starts the sound after the decoder's first samples.
  EXPECT_TRUE(sound->hasEdit);
  EXPECT_GT(sound->editStart, 0);
  // Accepts 2.3 to 2.7 seconds.
  EXPECT_NEAR(sound->editSeconds, 2.5, 0.2);
  const auto fileSize = fs::file_size(GeneratedClip());
  std::vector<std::uint8_t> bytes;
  for (const engine::Mp4Track* track : {picture, sound}) {
    for (const engine::Mp4Sample& sample : track->samples) {
      ASSERT_GT(sample.size, 0u);
      // The end of a sample is one past its last byte, so a sample that closes the file makes both
      // sides equal.
      ASSERT_LE(sample.offset + sample.size, fileSize);
      ASSERT_TRUE(reader->ReadSample(sample, bytes, error)) << error;
      // The buffer is shared by all the reads, so ReadSample has to fit it to each sample,
      // shrinking it after a longer one.
      ASSERT_EQ(bytes.size(), sample.size);
    }
  }
}

TEST(Mp4ReaderTest, SpreadsSamplesOverChunksAndTimesOverRunsAsTheTablesSay) {
  TrackSpec track;
  // Chunks 1 and 2 hold two samples each, chunk 3 one; 64-bit offsets; the third sample shown early.
  track.stsc = {{1, 2, 1}, {3, 1, 1}};
  // One offset per chunk, counted from the start of the media data; MediaStart turns them into
  // positions in the file below.
  track.chunks = {0, 100, 300};
  track.wideOffsets = true;
  // Two samples last 3000 and three last 1500, so decoding times are 0, 3000, 6000, 7500 and 9000.
  track.stts = {{2, 3000}, {3, 1500}};
  // Shifts from decoding time to showing time, as runs of count and signed offset. Only the third
  // sample moves, from 6000 to 5000, so a reader taking the offset as unsigned would fail here.
  track.ctts = std::vector<std::pair<std::uint32_t, std::int32_t>>{{2, 0}, {1, -1000}, {2, 0}};
  // Two edits, each a duration, a media start and a rate of 1.0 in 16.16 fixed point. The start
  // 0xffffffff is -1, which marks the empty edit. The second edit's 2000 is in movie time units
  // and reads as 2.0 seconds, while its start of 4500 stays in the track's own units.
  track.edits =
      Box("edts",
          Full("elst", 0, U32(2) + U32(100) + U32(0xffffffff) + U32(0x10000) + U32(2000) + U32(4500) + U32(0x10000)));
  std::string error;
  const auto movie = Movie({track});
  auto reader = Read(movie, error);
  ASSERT_TRUE(reader) << error;
  const auto& samples = reader->Tracks().at(0).samples;
  ASSERT_EQ(samples.size(), 5u);
  // Samples in a chunk lie back to back: the second starts at 10, after the first one's 10 bytes,
  // and the fourth at 100 + 30 = 130. The fifth opens chunk 3 at 300.
  const std::uint64_t offsets[] = {0, 10, 100, 130, 300};
  const std::int64_t times[] = {0, 3000, 5000, 7500, 9000};
  const std::uint32_t durations[] = {3000, 3000, 1500, 1500, 1500};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].offset, MediaStart(movie) + offsets[i]) << i;
    EXPECT_EQ(samples[i].size, track.sizes[i]) << i;
    EXPECT_EQ(samples[i].time, times[i]) << i;
    EXPECT_EQ(samples[i].duration, durations[i]) << i;
  }
  // The empty edit (a pause) is passed over; the first edit that shows media counts.
  const engine::Mp4Track& read = reader->Tracks().at(0);
  EXPECT_TRUE(read.hasEdit);
  EXPECT_EQ(read.editStart, 4500);
  EXPECT_DOUBLE_EQ(read.editSeconds, 2.0);
  EXPECT_EQ(read.kind, engine::Mp4TrackKind::Picture);
  EXPECT_EQ(read.width, 320);
  EXPECT_EQ(read.height, 240);
}

TEST(Mp4ReaderTest, ASampleBeyondTheEndIsFoundWhenItIsReadNotWhenTheFileOpens) {
  TrackSpec track;
  track.chunks = {350};  // 150 bytes of samples from 350 of 400
  std::string error;
  auto reader = Read(Movie({track}), error);
  ASSERT_TRUE(reader) << error;
  const auto& samples = reader->Tracks().at(0).samples;
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(reader->ReadSample(samples[0], bytes, error));
  EXPECT_TRUE(reader->ReadSample(samples[1], bytes, error));
  // Starts inside the data but ends after it, so a check of the offset alone would let it through.
  EXPECT_FALSE(reader->ReadSample(samples[2], bytes, error));
  EXPECT_EQ(error, "the file breaks off");
}

// One refused movie. The name becomes the test's suffix, so it must be unique and made of letters
// and digits only; bytes is a function, run in the test body; reason need only be a part of the
// error.
struct BrokenMovie {
  std::string name;
  std::function<std::vector<std::uint8_t>()> bytes;
  std::string reason;
};

// Changes one thing in a default track, so that the refusal can be put down to that change.
TrackSpec With(const std::function<void(TrackSpec&)>& change) {
  TrackSpec track;
  change(track);
  return track;
}

class Mp4ReaderBrokenTest : public ::testing::TestWithParam<BrokenMovie> {};

TEST_P(Mp4ReaderBrokenTest, IsRefusedWithItsReason) {
  std::string error;
  EXPECT_EQ(Read(GetParam().bytes(), error), nullptr);
  EXPECT_NE(error.find("not a video file we can read"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The cases go from the outer boxes inwards to the sample tables. Claimed counts matter as much as
// contents: 0x20000000 time entries of 8 bytes make 2^32 bytes, which wraps to 0 in 32-bit
// arithmetic and would slip past a careless length check.
INSTANTIATE_TEST_SUITE_P(
    Movies, Mp4ReaderBrokenTest,
    ::testing::Values(
        BrokenMovie{"Empty", [] { return std::vector<std::uint8_t>(); }, "no movie box"},
        BrokenMovie{"NoMovieBox",
                    [] {
                      const std::string file = Box("ftyp", "isom") + Box("mdat", "xyz");
                      return std::vector<std::uint8_t>(file.begin(), file.end());
                    },
                    "no movie box"},
        BrokenMovie{"MovieBoxLongerThanTheFile",
                    [] {
                      auto bytes = Movie({TrackSpec()});
                      bytes.resize(100);  // inside the movie box
                      return bytes;
                    },
                    "no movie box"},
        BrokenMovie{"ChildLongerThanItsParent",
                    [] {
                      // The child's header claims 400 bytes, but its parent holds only these 8.
                      const std::string file = Box("moov", U32(400) + "trak");
                      return std::vector<std::uint8_t>(file.begin(), file.end());
                    },
                    "movie box is broken"},
        BrokenMovie{"TooManyTracks", [] { return Movie(std::vector<TrackSpec>(17)); }, "too many tracks"},
        BrokenMovie{"NoTimescale", [] { return Movie({With([](TrackSpec& t) { t.timescale = 0; })}); }, "media header"},
        BrokenMovie{"SampleCountOverTheLimit",
                    [] {
                      return Movie({With([](TrackSpec& t) {
                        // With one size shared by all samples the table lists none, so the box's
                        // length cannot bound the count; only the reader's own limit stops a list
                        // of 2^30 samples.
                        t.fixedSize = 8;
                        t.sizeCount = 1u << 30;
                      })});
                    },
                    "too many samples"},
        BrokenMovie{"MoreSizesClaimedThanGiven", [] { return Movie({With([](TrackSpec& t) { t.sizeCount = 6; })}); },
                    "sample sizes are broken"},
        BrokenMovie{"SampleOverTheSizeLimit", [] { return Movie({With([](TrackSpec& t) { t.sizes[2] = 9u << 20; })}); },
                    "larger than"},
        BrokenMovie{"TimesCoverTooFewSamples", [] { return Movie({With([](TrackSpec& t) {
                                                      // Gives times to four of the five samples.
                                                      t.stts = {{4, 3000}};
                                                    })}); },
                    "do not cover"},
        BrokenMovie{"TimeEntriesClaimedThatAreNotThere",
                    [] { return Movie({With([](TrackSpec& t) { t.timeEntries = 0x20000000; })}); },
                    "sample times are broken"},
        BrokenMovie{"ChunkNumberedZero", [] { return Movie({With([](TrackSpec& t) {
                                                // Chunks are numbered from 1, so a run starting at 0
                                                // points before the first offset.
                                                t.stsc = {{0, 5, 1}};
                                              })}); },
                    "chunk table is broken"},
        BrokenMovie{"RunsOutOfOrder",
                    [] { return Movie({With([](TrackSpec& t) {
                           // Both runs start at chunk 1, leaving the first without a chunk; starts
                           // must rise strictly.
                           t.stsc = {{1, 2, 1}, {1, 3, 1}};
                         })}); },
                    "chunk table is broken"},
        BrokenMovie{"ChunksHoldTooFewSamples", [] { return Movie({With([](TrackSpec& t) {
                                                      // Places four samples, so the fifth has no offset.
                                                      t.stsc = {{1, 4, 1}};
                                                    })}); },
                    "does not cover"},
        BrokenMovie{"NoChunkOffsets", [] { return Movie({With([](TrackSpec& t) { t.chunks.clear(); })}); },
                    "chunk table is broken"},
        BrokenMovie{
            "CodecSetUpTooLarge",
            [] { return Movie({With([](TrackSpec& t) { t.entryBoxes = Box("vpcC", std::string(70000, 'x')); })}); },
            "too large"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
