#pragma once
// What the video module (libquelmar_video.so, the only code that links the codec libraries) gives the
// program: one table behind one C entry point. The program loads the module when a clip is first opened,
// so a run that plays no clip never maps those libraries. The module is self-contained: it calls nothing
// of the program's, so test and benchmark binaries, which export no symbols, can load it too.

#include <cstdint>
#include <string>

#include "engine/media/VideoDecoder.h"

namespace engine {

// One open clip's picture: the decoder state behind VideoDecoder.
class IVideoPicture {
 public:
  virtual ~IVideoPicture() = default;
  virtual const VideoStreamInfo& Info() const = 0;
  // As VideoDecoder::DecodeNext; `time` is the decoded picture's time, `error` the reason of a failure.
  virtual DecodeStatus DecodeNext(double& time, std::string& error) = 0;
  // As VideoDecoder::Convert; `time` is stamped on the frame.
  virtual bool Convert(int width, int height, double time, VideoFrame& out) = 0;
};

struct VideoCodecTable {
  // VIDEO_CODEC_VERSION of the module's build; a program of another build refuses the table.
  std::uint32_t version;
  // Null with `error` set when the file cannot be opened; the caller owns (and deletes) the result.
  IVideoPicture* (*openPicture)(const char* file, std::string* error);
  bool (*readAudio)(const char* file, int sampleRate, int channels, VideoAudio* out, std::string* error);
};

// Changes whenever the table or the types it passes change.
inline constexpr std::uint32_t VIDEO_CODEC_VERSION = 1;
inline constexpr const char* VIDEO_CODEC_ENTRY = "quelmar_video_codec";
using VideoCodecEntry = const VideoCodecTable* (*)();

}  // namespace engine
