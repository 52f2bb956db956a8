/*
 * Decodes a WAVE file in two stages: Decode first walks the chunks to find the format and the
 * data, then checks them and resamples into interleaved floats. The checks come before any sample
 * is read, and Sample depends on them because it does no checking itself. DecodeFile loads the
 * whole file and hands it to Decode.
 */
#include "platform/web/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace web {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// A clip longer than this (at 8 channels of 32 bits, a gigabyte) is a corrupt header, not a sound.
constexpr std::uint64_t MAX_DATA_BYTES = 256ull << 20;

// WAVE numbers are little-endian; the caller checks that the bytes exist.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Brings one sample to -1..1. `bits` must be a width Decode accepts, since the default case takes
// anything else as 32-bit. Float samples that are infinite or not a number become silence, so they
// cannot spread through the interpolation.
float Sample(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float value;
    std::memcpy(&value, p, 4);
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit WAVE samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
      std::int32_t value =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                    static_cast<std::uint32_t>(p[2]) << 16);
      // Extends the sign from bit 23: 0xFFFFFF is 16777215, less 16777216 is -1.
      if (value & 0x800000) value -= 0x1000000;
      return static_cast<float>(value) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
  }
}

}  // namespace

std::optional<DecodedSound> WavDecoder::Decode(std::span<const std::uint8_t> bytes, int outputRate,
                                               std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return std::nullopt;
  }
  std::uint16_t format = 0;
  int channels = 0;
  std::uint32_t rate = 0;
  int bits = 0;
  const std::uint8_t* data = nullptr;
  std::uint64_t dataBytes = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint64_t size = U32(chunk + 4);
    // The loop's condition guarantees eight bytes from `at`, so this cannot wrap below zero.
    const std::uint64_t left = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > left) {
        error = "its format chunk is cut short";
        return std::nullopt;
      }
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      bits = U16(chunk + 22);
      // The extensible form keeps the real format code in the first two bytes of its sub-format
      // field, 24 bytes into the chunk's body.
      if (format == FORMAT_EXTENSIBLE && size >= 40) format = U16(chunk + 32);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      // A writer that did not know the length leaves the size too big: take what is there.
      dataBytes = std::min(size, left);
      // The walk ends at the data, so the format chunk has to come before it; otherwise channels
      // is still 0 below.
      break;
    }
    if (size > left) break;
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  if (channels == 0) {
    error = "it has no format chunk";
    return std::nullopt;
  }
  if (data == nullptr) {
    error = "it has no data chunk";
    return std::nullopt;
  }
  const bool isFloat = format == FORMAT_FLOAT;
  if (!(format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !(isFloat && bits == 32)) {
    error = "its sample format (" + std::to_string(format) + ", " + std::to_string(bits) + " bits) is not PCM or float";
    return std::nullopt;
  }
  // With at least one channel and 8 bits, frameBytes below cannot be zero.
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
    error = "its channel count or rate is out of range";
    return std::nullopt;
  }
  if (dataBytes > MAX_DATA_BYTES) {
    error = "its data is too long";
    return std::nullopt;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
  // A frame cut short at the end is dropped: 1003 bytes of 16-bit stereo give 250 frames.
  const std::size_t frames = static_cast<std::size_t>(dataBytes) / frameBytes;

  DecodedSound sound;
  // Channels past the second are skipped, not mixed in; frameBytes still counts them, so the
  // stride stays right.
  sound.channels = std::min(channels, 2);
  const int kept = sound.channels;
  // Input frames per output frame; outputRate must be above zero. From 22050 to 44100 it is 0.5.
  const double step = static_cast<double>(rate) / outputRate;
  // Counts the positions up to the last input frame: 3 frames at step 0.5 give floor(2 / 0.5) + 1
  // = 5. No frames is handled apart because frames - 1 would wrap round.
  const std::size_t outFrames = frames == 0 ? 0 : static_cast<std::size_t>(std::floor((frames - 1) / step)) + 1;
  sound.samples.resize(outFrames * static_cast<std::size_t>(kept));
  auto sampleAt = [&](std::size_t frame, int channel) {
    return Sample(data + frame * frameBytes + static_cast<std::size_t>(channel) * (bits / 8), bits, isFloat);
  };
  for (std::size_t i = 0; i < outFrames; ++i) {
    // Multiplied afresh each time, so rounding errors do not add up over a long sound.
    const double position = i * step;
    const std::size_t first = static_cast<std::size_t>(position);
    // The last frame has no successor and is paired with itself.
    const std::size_t second = std::min(first + 1, frames - 1);
    const float weight = static_cast<float>(position - static_cast<double>(first));
    for (int c = 0; c < kept; ++c) {
      const float a = sampleAt(first, c);
      const float b = sampleAt(second, c);
      // Halfway between 0.2 and 0.6 gives 0.4. At equal rates the weight is 0 and samples pass
      // through unchanged.
      sound.samples[i * kept + c] = a + (b - a) * weight;
    }
  }
  return sound;
}

std::optional<DecodedSound> WavDecoder::DecodeFile(const std::string& path, int outputRate, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open it";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(bytes, outputRate, error);
}

}  // namespace web
