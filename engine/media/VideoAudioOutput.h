#pragma once
// Where the sound track of a playing video goes: the window's audio device (installed by the desktop
// platform), nothing headless. A recorder hears every start either way, so traces show the sound.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/media/VideoDecoder.h"

namespace engine {

class IVideoAudioOutput {
 public:
  virtual ~IVideoAudioOutput() = default;
  // The sample rate and channel count the device plays; the player resamples to them.
  virtual int SampleRate() const = 0;
  virtual int Channels() const = 0;
  // Starts the samples; returns a handle > 0, or 0 when they cannot play.
  virtual std::int64_t Start(std::shared_ptr<const VideoAudio> audio, float volume) = 0;
  virtual void Stop(std::int64_t handle) = 0;
};

// A sound track that started with its video.
struct VideoAudioRecord {
  std::string clipAddress;
  std::string audioTitle;  // the track's title tag, empty when it has none
  double lengthSeconds = 0.0;
};

// The current engine's output and recorder (the window installs one; tests and the headless runner none).
// Used on the frame's thread only.
class VideoAudioOutput {
 public:
  VideoAudioOutput() = delete;
  static void Install(std::shared_ptr<IVideoAudioOutput> output);
  static std::shared_ptr<IVideoAudioOutput> Current();
  using Recorder = std::function<void(const VideoAudioRecord&)>;
  static void SetRecorder(Recorder recorder);
  static void Record(const VideoAudioRecord& record);
};

}  // namespace engine
