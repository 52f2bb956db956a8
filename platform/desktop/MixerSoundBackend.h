#pragma once
// Sound through SDL2_mixer: 44.1 kHz stereo with a 512-sample buffer (about 12 ms), so a sound started in
// a frame is heard within that frame's time. Clips are decoded when their asset loads (Preload) and
// freed when the last load of the file is released; a clip played without a preload is decoded then and
// freed once it has finished. Each sound remembers its mixer group; a group's volume applies to its
// sounds at once. Finished channels are forgotten as new sounds start, so the bookkeeping never outgrows
// the mixer's channels.

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/media/ISoundBackend.h"

namespace desktop {

class MixerSoundBackend final : public engine::ISoundBackend {
 public:
  static constexpr int FREQUENCY = 44100;
  static constexpr int CHANNELS = 2;
  static constexpr int BUFFER_SAMPLES = 512;
  static constexpr int MIXER_CHANNELS = 48;

  MixerSoundBackend() = default;
  ~MixerSoundBackend() override;
  MixerSoundBackend(const MixerSoundBackend&) = delete;
  MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;

  // Opens the audio device; false (with the reason in `error`) when there is none.
  bool Open(std::string& error);
  bool IsOpen() const { return _open; }

  std::int64_t Play(const std::string& file, bool loop, float volume) override;
  std::int64_t PlayInGroup(const std::string& file, bool loop, float volume, engine::SoundGroup group) override;
  void Stop(std::int64_t handle) override;
  bool IsPlaying(std::int64_t handle) const override;
  void StopAll() override;
  void SetMasterVolume(float volume) override;
  void SetGroupVolume(engine::SoundGroup group, float volume) override;
  void Preload(const std::string& file) override;
  void Release(const std::string& file) override;

  // For tests and benchmarks: decoded files, sounds still tracked, and a sound's channel volume (0..128).
  std::size_t DecodedCount() const { return _chunks.size(); }
  bool IsDecoded(const std::string& file) const { return _chunks.count(file) != 0; }
  std::size_t TrackedCount() const { return _sounds.size(); }
  int ChannelVolume(std::int64_t handle) const;

 private:
  struct Chunk {
    Mix_Chunk* chunk = nullptr;  // null: the file could not be decoded (logged once)
    int loads = 0;               // preloads not yet released; 0: decoded for a play only
  };
  struct Sound {
    int channel;
    Mix_Chunk* chunk;
    engine::SoundGroup group;
    float volume;
  };

  Mix_Chunk* Decoded(const std::string& file);
  bool Plays(const Sound& sound) const;
  void ForgetFinished();
  void FreeChunk(std::map<std::string, Chunk>::iterator it);
  int VolumeOf(const Sound& sound) const;
  int FreeChannel();

  bool _open = false;
  std::map<std::string, Chunk> _chunks;
  std::map<std::int64_t, Sound> _sounds;
  std::int64_t _nextHandle = 1;
  float _groupVolumes[3] = {1.0f, 1.0f, 1.0f};
};

}  // namespace desktop
