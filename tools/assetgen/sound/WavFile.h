#pragma once
// Writes 16-bit mono PCM WAV files at SAMPLE_RATE.

#include <filesystem>
#include <vector>

namespace content::generator {

inline constexpr int SAMPLE_RATE = 44100;

// Samples in -1..1 (clipped beyond). Throws std::runtime_error when the file cannot be written.
void SaveWav(const std::vector<float>& samples, const std::filesystem::path& path);

}  // namespace content::generator
