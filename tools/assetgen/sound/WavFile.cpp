/*
 * Builds a whole WAV file in memory, a 44-byte header and then 16-bit samples, and writes it to
 * disk in one call. Numbers go through one helper that puts the low byte first, so the output does
 * not depend on the machine's own byte order.
 */
#include "tools/assetgen/sound/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace content::generator {

namespace {

void PutLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void SaveWav(const std::vector<float>& samples, const std::filesystem::path& path) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // Counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data chunk's
  // head.
  PutLittleEndian(bytes, 36 + dataBytes, 4);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutLittleEndian(bytes, 16, 4);           // format chunk size
  PutLittleEndian(bytes, 1, 2);            // PCM
  PutLittleEndian(bytes, 1, 2);            // mono
  PutLittleEndian(bytes, SAMPLE_RATE, 4);  // frames per second
  PutLittleEndian(bytes, SAMPLE_RATE * 2, 4);
  PutLittleEndian(bytes, 2, 2);   // bytes per frame
  PutLittleEndian(bytes, 16, 2);  // bits per sample
  PutTag(bytes, "data");
  PutLittleEndian(bytes, dataBytes, 4);
  for (float sample : samples) {
    // Clamped before scaling, so 1.5 gives 32767 and -1.0 gives -32767.
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace content::generator
