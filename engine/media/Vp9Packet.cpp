/*
 * Walks the bits of a VP9 packet far enough to learn each frame's profile, visibility and declared
 * size, without decoding picture data. Read first asks IndexSizes for a trailing superframe index,
 * cuts the packet into frames from it, or takes the whole packet as one frame, then runs
 * ReadHeader on each with a fresh BitReader. HasIndex uses the same parser, so both agree on what
 * counts as an index. AppendIndex writes the one-frame form that this parser accepts.
 */
#include "engine/media/Vp9Packet.h"

namespace engine {
namespace {

// Reads the uncompressed header most significant bit first; reading past the end sets `overrun`.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> data) : _data(data) {}
  std::uint32_t Bits(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      // The position stays at the end once it is reached, so later reads fail too and yield 0.
      // Callers can therefore read on and test `overrun` once at the end.
      if (_at >= _data.size() * 8) {
        overrun = true;
        return 0;
      }
      value = value << 1 | ((_data[_at / 8] >> (7 - _at % 8)) & 1u);
      ++_at;
    }
    return value;
  }
  bool overrun = false;

 private:
  std::span<const std::uint8_t> _data;
  std::size_t _at = 0;
};

constexpr std::uint32_t SYNC_CODE = 0x498342;
constexpr std::uint32_t COLOR_SPACE_RGB = 7;

// Steps over the colour fields so that the next read lands on the right bit; the values are
// dropped. False means a reserved bit is set or the profile cannot carry the colour space.
bool ColorConfig(BitReader& bits, int profile) {
  if (profile >= 2) bits.Bits(1);  // ten or twelve bit
  const std::uint32_t colorSpace = bits.Bits(3);
  if (colorSpace != COLOR_SPACE_RGB) {
    bits.Bits(1);  // range
    if (profile == 1 || profile == 3) {
      bits.Bits(2);  // subsampling
      if (bits.Bits(1) != 0) return false;
    }
  } else {
    // RGB is 4:4:4 only, which profile 0 and 2 cannot carry.
    if (profile == 0 || profile == 2) return false;
    if (bits.Bits(1) != 0) return false;
  }
  return true;
}

void FrameSize(BitReader& bits, Vp9Packet::Frame& frame) {
  // Sizes are stored less one, so a stored 319 means 320 and the result runs from 1 to 65536,
  // never 0.
  frame.width = static_cast<int>(bits.Bits(16)) + 1;
  frame.height = static_cast<int>(bits.Bits(16)) + 1;
}

// The header of the frame in `data`, up to its size.
bool ReadHeader(std::span<const std::uint8_t> data, Vp9Packet::Frame& frame, std::string& error) {
  BitReader bits(data);
  if (bits.Bits(2) != 2) {
    error = "a picture frame has no frame marker";
    return false;
  }
  const std::uint32_t low = bits.Bits(1);
  const std::uint32_t high = bits.Bits(1);
  // The low bit of the profile comes first: bits 1 then 0 give profile 1, bits 0 then 1 give
  // profile 2.
  frame.profile = static_cast<int>(high << 1 | low);
  if (frame.profile == 3 && bits.Bits(1) != 0) {
    error = "a picture frame's header is malformed";
    return false;
  }
  frame.showExisting = bits.Bits(1) == 1;
  if (frame.showExisting) {
    bits.Bits(3);
    frame.shown = true;
  } else {
    frame.keyFrame = bits.Bits(1) == 0;
    frame.shown = bits.Bits(1) == 1;
    const bool errorResilient = bits.Bits(1) == 1;
    bool explicitSize = frame.keyFrame;
    bool colorConfig = frame.keyFrame;
    bool syncCode = frame.keyFrame;
    if (!frame.keyFrame) {
      // The intra-only bit is present only in hidden frames; reading it for a shown frame would
      // shift every later field by one bit.
      const bool intraOnly = !frame.shown && bits.Bits(1) == 1;
      if (!errorResilient) bits.Bits(2);  // reset frame context
      if (intraOnly) {
        syncCode = true;
        explicitSize = true;
        // An intra-only frame of profile 0 carries no colour fields, so none may be read here.
        colorConfig = frame.profile > 0;
      }
    }
    if (syncCode && bits.Bits(24) != SYNC_CODE) {
      error = "a picture frame has no sync code";
      return false;
    }
    if (colorConfig && !ColorConfig(bits, frame.profile)) {
      error = "a picture frame's colour set-up is malformed";
      return false;
    }
    if (!frame.keyFrame) {
      bits.Bits(8);  // the reference slots this frame refreshes
      if (!explicitSize) {
        bits.Bits(12);  // three references and their sign bias
        // The size of the first reference found, or one of its own.
        bool found = false;
        for (int i = 0; i < 3 && !found && !bits.overrun; ++i) found = bits.Bits(1) == 1;
        // When a reference supplies the size, width and height stay 0.
        explicitSize = !found;
      }
    }
    if (explicitSize) FrameSize(bits, frame);
  }
  if (bits.overrun) {
    error = "a picture frame's header is cut short";
    return false;
  }
  return true;
}

// The frame sizes of a superframe index at the end of `packet`, read as the decoder reads them; empty
// when there is none.
std::vector<std::size_t> IndexSizes(std::span<const std::uint8_t> packet, std::size_t& indexBytes) {
  std::vector<std::size_t> sizes;
  indexBytes = 0;
  if (packet.empty()) return sizes;
  const std::uint8_t marker = packet.back();
  if ((marker & 0xe0) != 0xc0) return sizes;
  const std::size_t frames = (marker & 0x7) + 1u;
  const std::size_t magnitude = ((marker >> 3) & 0x3) + 1u;
  const std::size_t size = 2 + magnitude * frames;
  // The marker must stand at both ends of the index; otherwise the last byte is ordinary frame
  // data. Marker 0xc9 means two frames with two-byte sizes, so the index takes 2 + 2 * 2 = 6
  // bytes.
  if (packet.size() < size || packet[packet.size() - size] != marker) return sizes;
  const std::uint8_t* at = packet.data() + packet.size() - size + 1;
  for (std::size_t i = 0; i < frames; ++i) {
    std::size_t value = 0;
    // Sizes are little-endian: bytes 0x2c, 0x01 give 300.
    for (std::size_t b = 0; b < magnitude; ++b) value |= static_cast<std::size_t>(*at++) << (8 * b);
    sizes.push_back(value);
  }
  indexBytes = size;
  return sizes;
}

}  // namespace

bool Vp9Packet::HasIndex(std::span<const std::uint8_t> packet) {
  std::size_t indexBytes = 0;
  return !IndexSizes(packet, indexBytes).empty();
}

bool Vp9Packet::Read(std::span<const std::uint8_t> packet, std::vector<Frame>& frames, std::string& error) {
  frames.clear();
  if (packet.empty()) {
    error = "a picture packet is empty";
    return false;
  }
  std::size_t indexBytes = 0;
  const std::vector<std::size_t> sizes = IndexSizes(packet, indexBytes);
  if (sizes.empty()) {
    frames.push_back({0, packet.size()});
  } else {
    std::size_t at = 0;
    for (std::size_t size : sizes) {
      // `at` never passes the start of the index, so the subtraction cannot wrap. With 100 bytes,
      // a 6-byte index and sizes 50 and 60, the second is refused because only 44 bytes remain.
      if (size > packet.size() - indexBytes - at) {
        error = "a picture packet's index does not fit it";
        return false;
      }
      // The decoder skips frames of no bytes.
      if (size > 0) frames.push_back({at, size});
      at += size;
    }
    if (frames.empty()) {
      error = "a picture packet holds no frame";
      return false;
    }
  }
  for (Frame& frame : frames) {
    if (!ReadHeader(packet.subspan(frame.offset, frame.size), frame, error)) return false;
  }
  return true;
}

void Vp9Packet::AppendIndex(std::vector<std::uint8_t>& packet, std::size_t frameSize) {
  std::size_t magnitude = 1;
  while (magnitude < 4 && (frameSize >> (8 * magnitude)) != 0) ++magnitude;
  // The low three bits stay 0, which means one frame. A frameSize of 300 needs two bytes, giving
  // marker 0xc8 and the index c8 2c 01 c8.
  const auto marker = static_cast<std::uint8_t>(0xc0 | (magnitude - 1) << 3);
  packet.push_back(marker);
  for (std::size_t b = 0; b < magnitude; ++b) packet.push_back(static_cast<std::uint8_t>(frameSize >> (8 * b)));
  packet.push_back(marker);
}

}  // namespace engine
