#pragma once
// The page's sound: our own mixer behind the engine's sound manager, 44.1 kHz stereo float, rendered in
// blocks the page hands to its audio worklet. Clips are decoded by WavDecoder when their asset loads
// (Preload) and freed when the last load is released; a clip played without a preload is decoded then
// and freed once it has finished. Each sound keeps its group; a group's volume applies to its sounds at
// once. Time passes only through Render, so whether a sound still plays follows what has been mixed.
// A sound queued after another (PlayAfter) waits its frames of silence inside Render and starts on the
// exact frame: every sound knows the mixed frame of its first sample.
// Video sound tracks, when given as samples, play through the same mix (IVideoAudioOutput).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/ISoundBackend.h"
#include "engine/media/VideoAudioOutput.h"
#include "platform/web/WavDecoder.h"

namespace web {

class WebMixer final : public engine::ISoundBackend, public engine::IVideoAudioOutput {
 public:
  static constexpr int RATE = 44100;
  static constexpr int CHANNELS = 2;
  static constexpr int MAX_VOICES = 48;

  WebMixer() = default;

  std::int64_t Play(const std::string& file, bool loop, float volume) override;
  std::int64_t PlayInGroup(const std::string& file, bool loop, float volume, engine::SoundGroup group) override;
  std::int64_t PlayAfter(std::int64_t previous, const std::string& file, double offsetSeconds, float volume,
                         engine::SoundGroup group) override;
  void Stop(std::int64_t handle) override;
  bool IsPlaying(std::int64_t handle) const override;
  void StopAll() override;
  void SetMasterVolume(float volume) override;
  void SetGroupVolume(engine::SoundGroup group, float volume) override;
  void Preload(const std::string& file) override;
  void Release(const std::string& file) override;

  int SampleRate() const override { return RATE; }
  int Channels() const override { return CHANNELS; }
  std::int64_t Start(std::shared_ptr<const engine::VideoAudio> audio, float volume) override;

  // Decodes the preloaded clips whose files were not there yet (their asset group was on its way).
  void DecodeArrived();
  // Mixes the next `frames` frames into `out` (interleaved stereo, frames * 2 floats).
  void Render(float* out, int frames);
  // The largest sample level mixed so far, 0..1.
  float Peak() const { return _peak; }
  std::size_t DecodedCount() const { return _clips.size(); }
  std::size_t VoiceCount() const;

 private:
  struct Clip {
    std::shared_ptr<const DecodedSound> sound;  // null: not decoded (yet)
    int loads = 0;
    bool failed = false;  // the file is there and is no sound we can read (logged once)
  };
  struct Voice {
    std::int64_t handle = 0;
    std::shared_ptr<const DecodedSound> sound;
    std::shared_ptr<const engine::VideoAudio> video;  // a video's track instead of a clip
    std::size_t position = 0;                         // in frames
    bool loop = false;
    float volume = 1.0f;
    bool grouped = true;  // a video's track has no group
    engine::SoundGroup group = engine::SoundGroup::Effects;
    std::uint64_t order = 0;
    std::int64_t startFrame = 0;  // the mixed frame of its first sample
    std::int64_t wait = 0;        // frames still to go before it (a queued sound)
  };

  std::shared_ptr<const DecodedSound> Decoded(const std::string& file);
  // Puts the file in a free voice, to start `wait` frames into the next Render; 0 when it cannot.
  std::int64_t StartVoice(const std::string& file, bool loop, float volume, engine::SoundGroup group,
                          std::int64_t wait);
  Voice* FreeVoice();
  void ForgetUnused();

  std::map<std::string, Clip> _clips;
  std::array<Voice, MAX_VOICES> _voices{};
  std::uint64_t _started = 0;
  float _master = 1.0f;
  float _groupVolumes[3] = {1.0f, 1.0f, 1.0f};
  float _peak = 0.0f;
  std::int64_t _mixed = 0;  // frames rendered so far
};

}  // namespace web
