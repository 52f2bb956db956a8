#pragma once
// Sound through SDL2_mixer: 44.1 kHz stereo with a 256-sample buffer (about 6 ms, where the device grants
// it): a sound started now is mixed into the next buffer, heard within a few milliseconds. Clips are decoded when their
// asset loads (Preload) and freed when the last load of the file is released; a clip played without a preload is
// decoded then and freed once it has finished. Each sound remembers its mixer group; a group's volume applies to its
// sounds at once. The bookkeeping is one slot per mixer channel, reused as sounds start: a play of a
// decoded clip allocates nothing.

#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/media/ISoundBackend.h"

namespace desktop {

class MixerSoundBackend final : public engine::ISoundBackend {
 public:
  static constexpr int FREQUENCY = 44100;
  static constexpr int CHANNELS = 2;
  static constexpr int BUFFER_SAMPLES = 256;
  static constexpr int MIXER_CHANNELS = 48;

  MixerSoundBackend() = default;
  ~MixerSoundBackend() override;
  MixerSoundBackend(const MixerSoundBackend&) = delete;
  MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;

  // The longest sound file decoded: the app's clips are a few hundred kilobytes.
  static constexpr std::uint64_t MAX_SOUND_BYTES = 16 * 1024 * 1024;

  // Decodes a sound file for the mixer, which must be open, and closes `source`; null (with the reason in
  // `error`) when it is no WAV file, longer than MAX_SOUND_BYTES, or has a chunk longer than the file.
  static Mix_Chunk* Decode(SDL_RWops* source, std::string& error);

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
  std::size_t TrackedCount() const;
  int ChannelVolume(std::int64_t handle) const;

 private:
  struct Chunk {
    Mix_Chunk* chunk = nullptr;  // null: the file could not be decoded (logged once)
    int loads = 0;               // preloads not yet released; 0: decoded for a play only
  };
  // What plays on one channel; handle 0: nothing of ours.
  struct Sound {
    std::int64_t handle = 0;
    Mix_Chunk* chunk = nullptr;
    engine::SoundGroup group = engine::SoundGroup::Effects;
    float volume = 1.0f;
    std::uint64_t order = 0;  // when it started, to find the oldest
  };

  Mix_Chunk* Decoded(const std::string& file);
  // The sound's slot while it plays, else null. A handle carries its channel in its low byte.
  const Sound* Find(std::int64_t handle) const;
  bool Plays(int channel) const;
  void ForgetFinished();
  void FreeChunk(std::map<std::string, Chunk>::iterator it);
  int VolumeOf(const Sound& sound) const;
  int FreeChannel();
  void Halt(int channel);

  bool _open = false;
  std::map<std::string, Chunk> _chunks;
  std::array<Sound, MIXER_CHANNELS> _slots{};
  std::uint64_t _started = 0;
  float _groupVolumes[3] = {1.0f, 1.0f, 1.0f};
};

}  // namespace desktop
