#pragma once
// Reads a RIFF WAVE file (integer PCM of 8, 16, 24 or 32 bits, or 32-bit float; any channel count, the
// first two kept) into float samples at the mixer's rate, resampled linearly when the file's rate differs.
// Malformed input (short chunks, sizes past the end, unknown formats) is refused with a reason.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace web {

struct DecodedSound {
  int channels = 1;  // 1 or 2
  // Interleaved samples in -1..1 at the rate asked for.
  std::vector<float> samples;

  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

class WavDecoder {
 public:
  // Decodes `bytes`; nullopt with `error` set when they are not a WAVE file we can read.
  static std::optional<DecodedSound> Decode(std::span<const std::uint8_t> bytes, int outputRate, std::string& error);
  // The same for a file.
  static std::optional<DecodedSound> DecodeFile(const std::string& path, int outputRate, std::string& error);
};

}  // namespace web
