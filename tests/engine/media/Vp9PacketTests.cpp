/*
 * Builds VP9 packets bit by bit, checks what engine::Vp9Packet reads from them, then runs the same
 * reader over an MP4 clip. Header writes the bits, KeyFrame makes a whole key frame with them, and
 * Read records a failure if the reader refuses the packet. Tests of broken input call the reader
 * directly, since the Read helper expects success.
 */
#include "engine/media/Vp9Packet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/Mp4Reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Frame = engine::Vp9Packet::Frame;

// Writes a frame header most significant bit first, as the format lays it out.
class Header {
 public:
  // The first bit lands in 0x80, and a zero byte is added whenever the last one is full. Bits(2,
  // 2) on an empty header writes 1 then 0, leaving 0x80.
  Header& Bits(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      if (_bits % 8 == 0) _bytes.push_back(0);
      _bytes.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << (7 - _bits % 8));
      ++_bits;
    }
    return *this;
  }
  // Marker, profile, and the frame's kind.
  Header& Start(int profile, bool showExisting) {
    Bits(2, 2).Bits(profile & 1, 1).Bits(profile >> 1, 1);
    if (profile == 3) Bits(0, 1);
    return Bits(showExisting ? 1 : 0, 1);
  }
  // Sizes are stored less one, so 65536 fits in 16 bits as 0xffff. The closing 0 says that no
  // separate display size follows.
  Header& Size(int width, int height) { return Bits(width - 1, 16).Bits(height - 1, 16).Bits(0, 1); }
  // The filler 0x5a starts with bits 010, while an index marker starts with 110, so a packet
  // ending in filler has no index.
  Bytes Done(std::size_t payload = 20) {
    Bytes out = _bytes;
    out.resize(out.size() + payload, 0x5a);
    return out;
  }

 private:
  Bytes _bytes;
  int _bits = 0;
};

constexpr std::uint32_t SYNC = 0x498342;

// In profile 0 the size starts at bit 36 and ends the header at 69 bits, so 9 bytes, or 29 with
// the filler.
Bytes KeyFrame(int width, int height, int profile = 0) {
  Header h;
  h.Start(profile, false).Bits(0, 1).Bits(1, 1).Bits(0, 1).Bits(SYNC, 24);
  if (profile >= 2) h.Bits(0, 1);
  h.Bits(1, 3).Bits(0, 1);  // BT.601, studio range
  // The even profiles have no chroma subsampling bits; writing them there would shift the size.
  if (profile == 1 || profile == 3) h.Bits(0, 2).Bits(0, 1);
  return h.Size(width, height).Done();
}

Bytes Read(const Bytes& packet, std::vector<Frame>& frames) {
  std::string error;
  EXPECT_TRUE(engine::Vp9Packet::Read(packet, frames, error)) << error;
  return packet;
}

TEST(Vp9PacketTest, ReadsTheSizeEachKindOfFrameDeclares) {
  struct Case {
    const char* name;
    Bytes packet;
    bool keyFrame;
    bool shown;
    bool showExisting;
    int width;
    int height;
  };
  // Which bits exist depends on earlier ones: among frames that are not key frames, a hidden one
  // has an intra only bit, and one that is not error resilient has two reset bits. A size borrowed
  // from a reference reads as 0 by 0.
  const Case cases[] = {
      {"key frame", KeyFrame(640, 360), true, true, false, 640, 360},
      {"key frame, profile 1", KeyFrame(16000, 9, 1), true, true, false, 16000, 9},
      {"key frame, profile 3", KeyFrame(2, 65536, 3), true, true, false, 2, 65536},
      // Hidden, intra only, profile 0: no colour set-up, then the refreshed slots and the size.
      {"intra only",
       Header()
           .Start(0, false)
           .Bits(1, 1)
           .Bits(0, 1)
           .Bits(0, 1)
           .Bits(1, 1)
           .Bits(0, 2)
           .Bits(SYNC, 24)
           .Bits(0xff, 8)
           .Size(4096, 2)
           .Done(),
       false, false, false, 4096, 2},
      // Inter frame, error resilient, none of its three references gives the size: its own follows.
      {"inter frame with a size of its own",
       Header()
           .Start(0, false)
           .Bits(1, 1)
           .Bits(1, 1)
           .Bits(1, 1)
           .Bits(0x01, 8)
           .Bits(0, 12)
           .Bits(0, 3)
           .Size(1920, 1080)
           .Done(),
       false, true, false, 1920, 1080},
      {"inter frame taking the second reference's size",
       Header()
           .Start(0, false)
           .Bits(1, 1)
           .Bits(1, 1)
           .Bits(0, 1)
           .Bits(0, 2)
           .Bits(0x01, 8)
           .Bits(0, 12)
           .Bits(0b01, 2)
           .Done(),
       false, true, false, 0, 0},
      {"shows an earlier frame again", Header().Start(0, true).Bits(5, 3).Done(0), false, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<Frame> frames;
    Read(c.packet, frames);
    ASSERT_EQ(frames.size(), 1u) << c.name;
    EXPECT_EQ(frames[0].offset, 0u) << c.name;
    EXPECT_EQ(frames[0].size, c.packet.size()) << c.name;
    EXPECT_EQ(frames[0].keyFrame, c.keyFrame) << c.name;
    EXPECT_EQ(frames[0].shown, c.shown) << c.name;
    EXPECT_EQ(frames[0].showExisting, c.showExisting) << c.name;
    EXPECT_EQ(frames[0].width, c.width) << c.name;
    EXPECT_EQ(frames[0].height, c.height) << c.name;
  }
}

TEST(Vp9PacketTest, ASuperframeIsSplitAsItsIndexSaysAndEveryFrameIsRead) {
  const Bytes hidden = KeyFrame(64, 64);
  const Bytes big = KeyFrame(5000, 5000);
  Bytes packet = hidden;
  packet.insert(packet.end(), big.begin(), big.end());
  // Two frames, sizes in two bytes each.
  const std::uint8_t marker = 0xc0 | (1 << 3) | 1;
  // The marker is 0xc9: 110 for an index, then 01 for two bytes a size and 001 for two frames,
  // each stored less one. It stands at both ends, so the index can be found from the packet's last
  // byte.
  packet.push_back(marker);
  for (std::size_t size : {hidden.size(), big.size()}) {
    packet.push_back(static_cast<std::uint8_t>(size));
    packet.push_back(static_cast<std::uint8_t>(size >> 8));
  }
  packet.push_back(marker);
  EXPECT_TRUE(engine::Vp9Packet::HasIndex(packet));
  std::vector<Frame> frames;
  Read(packet, frames);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].offset, 0u);
  EXPECT_EQ(frames[0].size, hidden.size());
  EXPECT_EQ(frames[0].width, 64);
  EXPECT_EQ(frames[1].offset, hidden.size());
  EXPECT_EQ(frames[1].size, big.size());
  EXPECT_EQ(frames[1].width, 5000);

  // An index that names more bytes than the packet has is refused, not followed.
  Bytes lying = packet;
  // This is the high byte of the second size, which goes from 29 to 0x7f1d, or 32541, in a packet
  // of 64 bytes. The markers still match, so it is the sizes that fail.
  lying[lying.size() - 2] = 0x7f;
  std::string error;
  EXPECT_FALSE(engine::Vp9Packet::Read(lying, frames, error));
  EXPECT_EQ(error, "a picture packet's index does not fit it");
}

TEST(Vp9PacketTest, AnAppendedIndexNamesExactlyTheFrameWhateverItsSize) {
  // With the 9 header bytes and the 29 of the second frame, the sizes are 48, 338, 70038 and
  // 17000038, which need one to four bytes.
  for (std::size_t payload : {10u, 300u, 70000u, 17000000u}) {
    Header h;
    h.Start(0, false).Bits(0, 1).Bits(1, 1).Bits(0, 1).Bits(SYNC, 24).Bits(1, 3).Bits(0, 1);
    Bytes packet = h.Size(32, 32).Done(payload);
    // What would follow the frame's data: a second frame no index names.
    const Bytes hidden = KeyFrame(16000, 16000);
    packet.insert(packet.end(), hidden.begin(), hidden.end());
    // Taken before the index is added, since the index lengthens the packet but is not part of the
    // frame.
    const std::size_t size = packet.size();
    EXPECT_FALSE(engine::Vp9Packet::HasIndex(packet)) << payload;
    engine::Vp9Packet::AppendIndex(packet, size);
    ASSERT_TRUE(engine::Vp9Packet::HasIndex(packet)) << payload;
    std::vector<Frame> frames;
    Read(packet, frames);
    ASSERT_EQ(frames.size(), 1u) << payload;
    EXPECT_EQ(frames[0].size, size) << payload;
    EXPECT_EQ(frames[0].width, 32) << payload;
  }
}

TEST(Vp9PacketTest, BrokenHeadersAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    Bytes packet;
    std::string reason;
  };
  Bytes cut = KeyFrame(640, 360);
  // The width ends at bit 52, so 7 bytes, or 56 bits, stop four bits into the height.
  cut.resize(7);  // the size's last byte is missing
  // Colour space 7 is RGB. 0xb8 is 1011 1000: marker 10, profile bits 1 and 1, then the reserved
  // bit set.
  const Case cases[] = {
      {"empty", {}, "a picture packet is empty"},
      {"no frame marker", Bytes{0x02, 0x49, 0x83, 0x42, 0, 0, 0, 0, 0}, "a picture frame has no frame marker"},
      {"no sync code", Header().Start(0, false).Bits(0, 3).Bits(0x123456, 24).Done(), "has no sync code"},
      {"cut short", cut, "a picture frame's header is cut short"},
      {"RGB in profile 0", Header().Start(0, false).Bits(0, 1).Bits(1, 1).Bits(0, 1).Bits(SYNC, 24).Bits(7, 3).Done(),
       "colour set-up is malformed"},
      {"profile 3's reserved bit set", Bytes{0xb8, 0, 0, 0}, "malformed"},
  };
  for (const Case& c : cases) {
    std::vector<Frame> frames;
    std::string error;
    EXPECT_FALSE(engine::Vp9Packet::Read(c.packet, frames, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(Vp9PacketTest, EveryPacketOfTheGeneratedClipIsOneShownFrameAndOnlyKeyFramesSayTheirSize) {
  std::string error;
  auto reader =
      engine::Mp4Reader::Open(std::filesystem::path(QUELMAR_ASSET_DIR) / "video" / "Bomb_Explosion.mp4", error);
  ASSERT_TRUE(reader) << error;
  const engine::Mp4Track* picture = reader->Find(engine::Mp4TrackKind::Picture);
  ASSERT_NE(picture, nullptr);
  Bytes packet;
  int keyFrames = 0;
  for (std::size_t i = 0; i < picture->samples.size(); ++i) {
    ASSERT_TRUE(reader->ReadSample(picture->samples[i], packet, error)) << error;
    std::vector<Frame> frames;
    Read(packet, frames);
    ASSERT_EQ(frames.size(), 1u) << i;
    EXPECT_TRUE(frames[0].shown) << i;
    EXPECT_EQ(frames[0].profile, 0) << i;
    if (frames[0].keyFrame) {
      ++keyFrames;
      EXPECT_EQ(frames[0].width, 640) << i;
      EXPECT_EQ(frames[0].height, 640) << i;
    } else {
      EXPECT_EQ(frames[0].width, 0) << i;
    }
  }
  // Reading the first sample again after the last shows that samples can be read out of order.
  EXPECT_TRUE(reader->ReadSample(picture->samples[0], packet, error));
  std::vector<Frame> first;
  Read(packet, first);
  EXPECT_TRUE(first[0].keyFrame);
  EXPECT_EQ(keyFrames, 3);  // one a second
}

}  // namespace
