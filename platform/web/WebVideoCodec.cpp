// The page's video codec: the browser's own video element decodes our clip (page.js keeps one element
// per clip, loaded with the page); this side reads what the clip is from its boxes (Mp4Info) and copies
// the element's current picture at the size it is shown, or at the clip's own size when that is smaller.
// The element plays its own sound track; the player still hears of the track (its title) for the trace.
// Stands for engine/media/VideoCodecModule.cpp in the browser build.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include <memory>

#include "engine/media/VideoCodec.h"
#include "engine/media/VideoCodecModule.h"
#include "platform/web/Mp4Info.h"

namespace {

// > 0: the element's id. 0: the page has no element for the clip; -1: the browser cannot load it; -2 it
// cannot decode it; -3: it has not loaded it yet.
EM_JS(int, web_video_open, (const char* path),
      { return Module.quelmarVideo ? Module.quelmarVideo.open(UTF8ToString(path)) : 0; });
EM_JS(void, web_video_play, (int id), {
  if (Module.quelmarVideo) Module.quelmarVideo.play(id);
});
EM_JS(void, web_video_close, (int id), {
  if (Module.quelmarVideo) Module.quelmarVideo.close(id);
});
// Copies the element's current picture into `pixels` (RGBA, width x height); false when it has none.
EM_JS(int, web_video_frame, (int id, unsigned char* pixels, int width, int height),
      { return Module.quelmarVideo ? Module.quelmarVideo.frame(id, pixels, width, height) : 0; });
// 0 while it plays or is ready, else the browser's media error code.
EM_JS(int, web_video_error, (int id), { return Module.quelmarVideo ? Module.quelmarVideo.error(id) : 0; });

std::string OpenProblem(int code) {
  switch (code) {
    case -1:
      return "the browser cannot load the clip";
    case -2:
      return "the browser cannot decode the clip";
    case -3:
      return "the browser has not loaded the clip yet";
    default:
      return "the page has no video element for the clip";
  }
}

class BrowserVideoPicture final : public engine::IVideoPicture {
 public:
  BrowserVideoPicture(int id, engine::VideoStreamInfo info) : _id(id), _info(std::move(info)) {}
  ~BrowserVideoPicture() override { web_video_close(_id); }

  const engine::VideoStreamInfo& Info() const override { return _info; }

  engine::DecodeStatus DecodeNext(double& time, std::string& error) override {
    if (const int code = web_video_error(_id); code != 0) {
      error = "the browser stopped decoding the clip (media error " + std::to_string(code) + ")";
      return engine::DecodeStatus::Failed;
    }
    const double frameSeconds = 1.0 / _info.framesPerSecond;
    // The first picture is the prepared one; the element plays from the second on, in real time, as
    // the player asks for pictures only once they are due.
    if (_next == 1) web_video_play(_id);
    const double at = static_cast<double>(_next) * frameSeconds;
    if (_info.durationSeconds > 0 && at > _info.durationSeconds - frameSeconds / 2) return engine::DecodeStatus::End;
    time = at;
    ++_next;
    return engine::DecodeStatus::Frame;
  }

  bool Convert(int width, int height, double time, engine::VideoFrame& out) override {
    if (width <= 0 || height <= 0) {
      width = _info.width;
      height = _info.height;
    }
    // Never above the clip's own pixels: the painter scales the picture to where it is shown, and a
    // frame at the screen's size (a dozen megabytes, several held at once) would only repeat pixels.
    if (_info.width > 0 && _info.height > 0 && (width > _info.width || height > _info.height)) {
      const double fit = std::min(static_cast<double>(_info.width) / width, static_cast<double>(_info.height) / height);
      width = std::max(1, static_cast<int>(std::lround(width * fit)));
      height = std::max(1, static_cast<int>(std::lround(height * fit)));
    }
    out.width = width;
    out.height = height;
    out.timeSeconds = time;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    return web_video_frame(_id, out.rgba.data(), width, height) != 0;
  }

 private:
  int _id;
  engine::VideoStreamInfo _info;
  std::uint64_t _next = 0;
};

engine::IVideoPicture* OpenPicture(const char* file, std::string* error) {
  auto info = web::Mp4Info::ReadFile(file, *error);
  if (!info) return nullptr;
  const int id = web_video_open(file);
  if (id <= 0) {
    *error = OpenProblem(id);
    return nullptr;
  }
  return new BrowserVideoPicture(id, std::move(*info));
}

// The element plays the sound; the player is told of the track (its title) and gets no samples to mix.
bool ReadAudio(const char* file, int sampleRate, int channels, engine::VideoAudio* out, std::string* error) {
  out->sampleRate = sampleRate;
  out->channels = channels;
  out->samples.clear();
  auto info = web::Mp4Info::ReadFile(file, *error);
  if (!info || !info->hasAudio) {
    if (info) *error = "the clip has no sound track";
    return false;
  }
  out->title = info->audioTitle;
  return true;
}

const engine::VideoCodecTable TABLE{engine::VIDEO_CODEC_VERSION, OpenPicture, ReadAudio};

}  // namespace

namespace engine {

std::string VideoCodecModule::Path() { return "(the browser's video element)"; }

const VideoCodecTable* VideoCodecModule::Get(std::string& /*error*/) { return &TABLE; }

}  // namespace engine
