#pragma once
// Sound through SDL2_mixer: 44.1 kHz stereo with a 256-sample buffer (about 6 ms, where the device grants
// it): a sound started now is mixed into the next buffer, heard within a few milliseconds. Clips are decoded when their
// asset loads (Preload) and freed when the last load of the file is released; a clip played without a preload is
// decoded then and freed once it has finished. Each sound remembers its mixer group; a group's volume applies to its
// sounds at once. The bookkeeping is one slot per mixer channel, reused as sounds start: a play of a
// decoded clip allocates nothing.
//
// A sound queued after another (PlayAfter) starts on the very output frame asked for: the mixer counts the
// frames it has handed the device, each sound knows the frame of its first sample, and a queued sound's
// channel plays silence until then, in pieces, each next piece (and then the clip) started from the
// mixer's channel-finished hook, which the mixer calls mid-buffer at the sample where the piece ended.

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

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
  std::int64_t PlayAfter(std::int64_t previous, const std::string& file, double offsetSeconds, float volume,
                         engine::SoundGroup group) override;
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
  // The frames handed to the device since it opened.
  std::int64_t MixedFrames() const;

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
    std::uint64_t order = 0;      // when it started, to find the oldest
    std::int64_t startFrame = 0;  // the output frame of its first sample
  };
  // A queued sound's wait on its channel: silence in pieces of at most SILENCE_FRAMES, then `next`.
  // Shared with the audio thread: touched only under the device's lock.
  struct LeadIn {
    Mix_Chunk silence{};
    Mix_Chunk* next = nullptr;  // null: no sound waits on the channel
    std::int64_t framesLeft = 0;
  };
  static constexpr int SILENCE_FRAMES = 4096;

  // Holds the mixer's device lock (the one its mixing runs under); recursive, so the mixer's own calls
  // inside take it again. Without a known device it holds nothing.
  class DeviceLock {
   public:
    explicit DeviceLock(SDL_AudioDeviceID device) : _device(device) {
      if (_device != 0) SDL_LockAudioDevice(_device);
    }
    ~DeviceLock() {
      if (_device != 0) SDL_UnlockAudioDevice(_device);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

   private:
    SDL_AudioDeviceID _device;
  };

  static void SDLCALL CountMixed(void* self, Uint8* stream, int length);
  static void SDLCALL ChannelFinished(int channel);
  // Starts the channel's next piece of silence, or its sound once none is left. Under the device lock.
  void ContinueLeadIn(int channel);

  Mix_Chunk* Decoded(const std::string& file);
  // The sound's slot while it plays, else null. A handle carries its channel in its low byte.
  const Sound* Find(std::int64_t handle) const;
  bool Plays(int channel) const;
  void ForgetFinished();
  void FreeChunk(std::map<std::string, Chunk>::iterator it);
  int VolumeOf(const Sound& sound) const;
  int FreeChannel();
  // Fills the channel's slot for a sound about to start there, from `startFrame` of the output.
  Sound& Claim(int channel, Mix_Chunk* chunk, engine::SoundGroup group, float volume, std::int64_t startFrame);
  void Halt(int channel);

  bool _open = false;
  // The mixer's device, found as it opened (0: unknown, and sounds are not queued).
  SDL_AudioDeviceID _device = 0;
  int _rate = FREQUENCY;
  int _frameBytes = 4;
  std::int64_t _mixedFrames = 0;  // under the device lock
  std::vector<Uint8> _silence;
  std::array<LeadIn, MIXER_CHANNELS> _leads{};
  std::map<std::string, Chunk> _chunks;
  std::array<Sound, MIXER_CHANNELS> _slots{};
  std::uint64_t _started = 0;
  float _groupVolumes[3] = {1.0f, 1.0f, 1.0f};
};

}  // namespace desktop
