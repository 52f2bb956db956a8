// The program's half of the video decoder: it hands each call to the video module (VideoCodec.h),
// loading the module on the first Open or ReadAudio.

#include "engine/media/VideoDecoder.h"

#include "engine/media/VideoCodec.h"
#include "engine/media/VideoCodecModule.h"

namespace engine {

// _picture is declared before _info and so is set first; reading Info() through it relies on that
// order and on a non-null picture.
VideoDecoder::VideoDecoder(std::unique_ptr<IVideoPicture> picture)
    : _picture(std::move(picture)), _info(_picture->Info()) {}
// Defined here because deleting the picture needs the full IVideoPicture type, which the header
// only forward-declares.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string& error) {
  const VideoCodecTable* codec = VideoCodecModule::Get(error);
  if (codec == nullptr) return nullptr;
  // The module returns a raw pointer that the caller owns, so it is wrapped at once.
  std::unique_ptr<IVideoPicture> picture(codec->openPicture(file.c_str(), &error));
  if (!picture) return nullptr;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(picture)));
}

double VideoDecoder::FrameSeconds() const { return 1.0 / _info.framesPerSecond; }

// Stores the time that Convert later stamps on the frame, so Convert belongs after it.
DecodeStatus VideoDecoder::DecodeNext() { return _picture->DecodeNext(_currentTime, _error); }

bool VideoDecoder::Convert(int width, int height, VideoFrame& out) {
  return _picture->Convert(width, height, _currentTime, out);
}

bool VideoDecoder::ReadAudio(const std::filesystem::path& file, int sampleRate, int channels, VideoAudio& out,
                             std::string& error) {
  const VideoCodecTable* codec = VideoCodecModule::Get(error);
  if (codec == nullptr) {
    // Leaves `out` with the requested format and no samples, so a reused object does not keep an
    // earlier track's sound.
    out.sampleRate = sampleRate;
    out.channels = channels;
    out.samples.clear();
    return false;
  }
  return codec->readAudio(file.c_str(), sampleRate, channels, &out, &error);
}

}  // namespace engine
