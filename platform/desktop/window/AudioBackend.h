#pragma once
// The window's sound: SDL2_mixer behind the engine's sound manager. Opens the audio device when it is
// made and hands itself to the sound manager; without a device the app goes on silent, with one log line.

#include <memory>

namespace desktop {

class MixerSoundBackend;

class AudioBackend {
 public:
  AudioBackend();
  ~AudioBackend();
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

 private:
  std::shared_ptr<MixerSoundBackend> _mixer;
};

}  // namespace desktop
