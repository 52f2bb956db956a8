#pragma once
// Reads a video clip (an MP4 of VP9 pictures and an Opus sound track): our MP4 reader takes the samples
// out of the file, libvpx decodes the pictures, libyuv converts a picture into RGBA at any size, and
// libopus with libsamplerate turn the sound into interleaved 16-bit samples at the rate and channel count
// the audio device wants. Those libraries live in the video module (VideoCodecModule), loaded when a clip
// is first opened; a module that cannot be loaded fails Open and ReadAudio with "cannot load the video
// module PATH: reason".
// Synchronous and single-threaded: the video player runs it on its decode thread; benchmarks and the fuzz
// target call it directly. Bad input gives a failure with a readable reason, never a crash.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/VideoFrame.h"

namespace engine {

// What the file says about its picture and sound.
struct VideoStreamInfo {
  int width = 0;
  int height = 0;
  double framesPerSecond = 0.0;
  // 0 when the file does not say.
  double durationSeconds = 0.0;
  bool hasAudio = false;
  // The sound track's title tag (our clips name the sound they carry); empty when it has none.
  std::string audioTitle;
};

// A whole sound track as interleaved signed 16-bit samples.
struct VideoAudio {
  int sampleRate = 44100;
  int channels = 2;
  std::vector<std::int16_t> samples;
  std::string title;

  double LengthSeconds() const {
    return samples.empty() ? 0.0 : static_cast<double>(samples.size()) / channels / sampleRate;
  }
};

enum class DecodeStatus { Frame, End, Failed };

class IVideoPicture;

class VideoDecoder {
 public:
  // Pictures bigger than this on either side are refused: a corrupt header must not ask for gigabytes.
  static constexpr int MAX_SIDE = 4096;

  // Opens the file and its picture decoder. Null with `error` set when the file is missing, unreadable,
  // has no picture or a picture we cannot decode.
  static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string& error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const VideoStreamInfo& Info() const { return _info; }
  // Seconds of one frame at the file's rate.
  double FrameSeconds() const;

  // Decodes the next picture; its time (seconds from the clip's start) is CurrentTime(). End once the
  // last picture was given; Failed (with Error()) when the data breaks off or is corrupt.
  DecodeStatus DecodeNext();
  double CurrentTime() const { return _currentTime; }
  // Converts the last decoded picture into `out` at width x height (the picture's own size for 0),
  // reusing out's buffer. False when there is no picture or the size is not usable.
  bool Convert(int width, int height, VideoFrame& out);
  const std::string& Error() const { return _error; }

  // Reads the whole sound track of `file` (a separate pass, so the picture's reading is not disturbed),
  // resampled to `sampleRate` and `channels`. False with `error` set when there is no track or it fails.
  static bool ReadAudio(const std::filesystem::path& file, int sampleRate, int channels, VideoAudio& out,
                        std::string& error);

 private:
  explicit VideoDecoder(std::unique_ptr<IVideoPicture> picture);

  std::unique_ptr<IVideoPicture> _picture;
  VideoStreamInfo _info;
  double _currentTime = 0.0;
  std::string _error;
};

}  // namespace engine
