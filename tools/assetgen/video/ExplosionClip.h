#pragma once
// The bomb's explosion clip: 2.5 s at 30 frames a second, drawn pixel by pixel (a white flash, a
// turbulent fireball that swells and cools from yellow-white through orange to dark red, billowing
// grey-black smoke that rises, spreads and thins out, sparks and debris on ballistic streaks, a
// shockwave ring and a decaying camera shake), encoded with FFmpeg's libraries into an MP4 of VP9
// pictures with the explosion sound as its Opus track (resampled to 48 kHz). The sound track's title tag
// names the sound's address.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content::generator {

inline constexpr int EXPLOSION_CLIP_SIZE = 640;
inline constexpr int EXPLOSION_CLIP_FPS = 30;
inline constexpr int EXPLOSION_CLIP_FRAMES = 75;

// Frame `index` (0 .. EXPLOSION_CLIP_FRAMES - 1) as packed 8-bit RGB, `size` x `size`, rows top down.
std::vector<std::uint8_t> DrawExplosionClipFrame(int index, int size = EXPLOSION_CLIP_SIZE);

struct ExplosionClipInfo {
  std::string videoCodec;
  double lengthSeconds = 0.0;
  int width = 0;
  int height = 0;
};

// Draws and encodes the clip to `file`, with `sound` (mono samples in -1..1 at `sampleRate`) as its
// track titled `soundTitle`. Throws std::runtime_error naming the step that failed.
ExplosionClipInfo WriteExplosionClip(const std::filesystem::path& file, const std::vector<float>& sound, int sampleRate,
                                     const std::string& soundTitle, int threads);

}  // namespace content::generator
