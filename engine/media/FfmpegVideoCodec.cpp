// The video module's one source: the FFmpeg side of VideoDecoder, built into libquelmar_video.so and
// reached through the table of VideoCodec.h. Nothing of the program is called from here (see VideoCodec.h).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/media/VideoCodec.h"

namespace engine {
namespace {

// av_strerror writes a generic text even for a code it does not know, so the message is never left
// blank.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The libraries' free functions take the address of a pointer and null it. Here that is the
// deleter's own parameter, which is enough because unique_ptr has already let go of the object.
struct FormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct SwrFreer {
  void operator()(SwrContext* context) const { swr_free(&context); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFreer>;

// What one clip may cost before it is refused as unplayable. A hostile file can claim pictures of any size,
// any number of streams and headers to probe for ever; the libraries then allocate what it claims (a
// picture file of a 16000 x 16000 frame costs 1 GB before its size is even seen). The app's clips are
// a few hundred pixels a side, a picture and a sound.
constexpr std::size_t MAX_ALLOCATION_BYTES = 32 * 1024 * 1024;  // any single block the libraries ask for
constexpr std::int64_t MAX_PIXELS = 2048 * 2048;                // of a decoded picture
constexpr const char* PROBE_BYTES = "2000000";                  // read to find the format and its streams
constexpr const char* PROBE_MICROSECONDS = "5000000";           // of the streams read to learn their rates
constexpr const char* MAX_STREAMS = "16";

std::string OpenError(const char* what, int code) {
  if (code == AVERROR(ENOMEM)) return std::string(what) + " (the file asks for more memory than a clip may use)";
  return std::string(what) + " (" + AvError(code) + ")";
}

// Opens the container and reads the headers of its `wanted` streams (the others are left out before
// probing, so probing does not decode them); `error` says why not.
FormatPtr OpenContainer(const std::filesystem::path& file, AVMediaType wanted, std::string& error) {
  // Our own line names the clip and the reason; the libraries' warnings about odd input only add noise.
  // The allocation ceiling holds for the whole process: only this module uses the libraries.
  static std::once_flag setUp;
  std::call_once(setUp, [] {
    av_log_set_level(AV_LOG_ERROR);
    av_max_alloc(MAX_ALLOCATION_BYTES);
  });
  std::error_code fsError;
  if (!std::filesystem::is_regular_file(file, fsError)) {
    error = "no such file";
    return nullptr;
  }
  AVDictionary* formatOptions = nullptr;
  av_dict_set(&formatOptions, "probesize", PROBE_BYTES, 0);
  av_dict_set(&formatOptions, "analyzeduration", PROBE_MICROSECONDS, 0);
  av_dict_set(&formatOptions, "max_streams", MAX_STREAMS, 0);
  AVFormatContext* raw = nullptr;
  int result = avformat_open_input(&raw, file.c_str(), nullptr, &formatOptions);
  av_dict_free(&formatOptions);
  if (result < 0) {
    error = OpenError("not a video file we can read", result);
    return nullptr;
  }
  FormatPtr context(raw);
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    if (context->streams[i]->codecpar->codec_type != wanted) context->streams[i]->discard = AVDISCARD_ALL;
  }
  // Probing decodes a picture: its decoder gets the same pixel limit as the one that plays the clip.
  std::vector<AVDictionary*> streamOptions(context->nb_streams, nullptr);
  for (AVDictionary*& options : streamOptions) av_dict_set_int(&options, "max_pixels", MAX_PIXELS, 0);
  result = avformat_find_stream_info(context.get(), streamOptions.empty() ? nullptr : streamOptions.data());
  for (AVDictionary*& options : streamOptions) av_dict_free(&options);
  if (result < 0) {
    error = OpenError("cannot read the streams", result);
    return nullptr;
  }
  return context;
}

// A decoder for stream `index`, or null with `error`.
CodecPtr OpenCodec(const AVStream& stream, std::string& error) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (codec == nullptr) {
    error = std::string("no decoder for ") + avcodec_get_name(stream.codecpar->codec_id);
    return nullptr;
  }
  CodecPtr context(avcodec_alloc_context3(codec));
  if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) {
    error = "cannot set up the decoder";
    return nullptr;
  }
  // One thread: the player already decodes off the main thread, and frame threads would add latency.
  context->thread_count = 1;
  context->max_pixels = MAX_PIXELS;
  int result = avcodec_open2(context.get(), codec, nullptr);
  if (result < 0) {
    error = "cannot open the decoder (" + AvError(result) + ")";
    return nullptr;
  }
  return context;
}

// MP4 keeps a track's name as its handler name; other containers as its title. The muxers' own default
// handler names say nothing and are left out.
std::string TrackTitle(const AVStream& stream) {
  // The title wins when both keys are present. An empty or default value does not end the search
  // but moves on to the next key, and the result is empty when neither is left.
  for (const char* key : {"title", "handler_name"}) {
    if (const AVDictionaryEntry* entry = av_dict_get(stream.metadata, key, nullptr, 0)) {
      std::string value = entry->value;
      if (!value.empty() && value != "SoundHandler" && value != "VideoHandler") return value;
    }
  }
  return {};
}

// Turns a count of time-base ticks into seconds: 45000 ticks of 1/90000 give 0.5.
double Seconds(std::int64_t value, AVRational base) { return static_cast<double>(value) * av_q2d(base); }

// Pulls pictures from one file in order. DecodeNext leaves the newest picture in _frame and
// Convert scales that same picture, so Convert has something to work on only after DecodeNext has
// returned Frame.
class FfmpegPicture final : public IVideoPicture {
 public:
  static std::unique_ptr<FfmpegPicture> Open(const std::filesystem::path& file, std::string& error);
  ~FfmpegPicture() override { sws_freeContext(_scaler); }

  const VideoStreamInfo& Info() const override { return _info; }
  DecodeStatus DecodeNext(double& time, std::string& error) override;
  bool Convert(int width, int height, double time, VideoFrame& out) override;

 private:
  FormatPtr _format;
  CodecPtr _codec;
  PacketPtr _packet{av_packet_alloc()};
  FramePtr _frame{av_frame_alloc()};
  SwsContext* _scaler = nullptr;
  int _stream = -1;
  AVRational _timeBase{1, 1};
  // The stream's first timestamp, subtracted from each later one so that the clip begins at 0 even
  // when the file's own times do not.
  std::int64_t _startPts = 0;
  bool _haveFrame = false;
  // Set once the file has no more packets and the decoder is only giving up the pictures it still
  // holds; _ended follows when those are gone too.
  bool _draining = false;
  bool _ended = false;
  double _currentTime = 0.0;
  VideoStreamInfo _info;
};

// Fills the picture step by step. A failing step sets `error` and returns null, and the half-built
// picture then frees whatever it had already opened.
std::unique_ptr<FfmpegPicture> FfmpegPicture::Open(const std::filesystem::path& file, std::string& error) {
  auto picture = std::make_unique<FfmpegPicture>();
  FfmpegPicture& state = *picture;
  if (!state._packet || !state._frame) {
    error = "out of memory";
    return nullptr;
  }
  state._format = OpenContainer(file, AVMEDIA_TYPE_VIDEO, error);
  if (!state._format) return nullptr;
  state._stream = av_find_best_stream(state._format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (state._stream < 0) {
    error = "the file has no picture";
    return nullptr;
  }
  const AVStream& stream = *state._format->streams[state._stream];
  const int width = stream.codecpar->width;
  const int height = stream.codecpar->height;
  // Checked before the decoder is opened, so an absurd size in a header is refused before any
  // picture memory is spent on it.
  if (width <= 0 || height <= 0 || width > VideoDecoder::MAX_SIDE || height > VideoDecoder::MAX_SIDE) {
    error = "the picture size " + std::to_string(width) + " x " + std::to_string(height) + " is not usable";
    return nullptr;
  }
  state._codec = OpenCodec(stream, error);
  if (!state._codec) return nullptr;
  // A zero or negative part would make every time infinite, zero or negative, so ticks then count
  // as 1/30 second. A missing start time counts as 0.
  state._timeBase = stream.time_base.num > 0 && stream.time_base.den > 0 ? stream.time_base : AVRational{1, 30};
  state._startPts = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;

  VideoStreamInfo& info = state._info;
  info.width = width;
  info.height = height;
  // The nominal rate; the average is skewed by the length of the last frame in short clips.
  AVRational rate =
      stream.r_frame_rate.num > 0 && stream.r_frame_rate.den > 0 ? stream.r_frame_rate : stream.avg_frame_rate;
  info.framesPerSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  if (!std::isfinite(info.framesPerSecond) || info.framesPerSecond <= 0.0 || info.framesPerSecond > 1000.0) {
    info.framesPerSecond = 30.0;
  }
  // The stream's own duration comes first, in its time base. The container's is the substitute and
  // counts in AV_TIME_BASE units, so 2500000 means 2.5 seconds.
  if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) {
    info.durationSeconds = Seconds(stream.duration, state._timeBase);
  } else if (state._format->duration != AV_NOPTS_VALUE && state._format->duration > 0) {
    info.durationSeconds = static_cast<double>(state._format->duration) / AV_TIME_BASE;
  }
  if (!std::isfinite(info.durationSeconds) || info.durationSeconds < 0.0) info.durationSeconds = 0.0;
  int audio = av_find_best_stream(state._format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (audio >= 0) {
    info.hasAudio = true;
    info.audioTitle = TrackTitle(*state._format->streams[audio]);
  }
  // Only the picture is read here; the sound has its own pass.
  for (unsigned i = 0; i < state._format->nb_streams; ++i) {
    if (static_cast<int>(i) != state._stream) state._format->streams[i]->discard = AVDISCARD_ALL;
  }
  return picture;
}

// Asks the decoder for a picture first and feeds it a packet only when it wants input. One packet
// may yield no picture or several, so the loop runs until there is a picture, the end or a
// failure.
DecodeStatus FfmpegPicture::DecodeNext(double& time, std::string& error) {
  if (_ended) return DecodeStatus::End;
  while (true) {
    int result = avcodec_receive_frame(_codec.get(), _frame.get());
    if (result == 0) {
      // With a start of 3000 and a time base of 1/90000, timestamp 6000 becomes 0.033 seconds. A
      // picture without a timestamp is placed one nominal frame after the previous one, 0.04
      // seconds later at 25 frames per second, or at 0 if it is the first.
      std::int64_t pts = _frame->best_effort_timestamp;
      double at = pts != AV_NOPTS_VALUE ? Seconds(pts - _startPts, _timeBase)
                                        : (_haveFrame ? _currentTime + 1.0 / _info.framesPerSecond : 0.0);
      // Times never run backwards, so "the newest frame due" stays well defined on odd files.
      if (!std::isfinite(at) || at < 0.0) at = 0.0;
      if (_haveFrame) at = std::max(at, _currentTime);
      _currentTime = at;
      _haveFrame = true;
      time = at;
      return DecodeStatus::Frame;
    }
    if (result == AVERROR_EOF) {
      _ended = true;
      return DecodeStatus::End;
    }
    if (result != AVERROR(EAGAIN)) {
      error = "the picture data is corrupt (" + AvError(result) + ")";
      return DecodeStatus::Failed;
    }
    if (_draining) {
      _ended = true;
      return DecodeStatus::End;
    }
    result = av_read_frame(_format.get(), _packet.get());
    if (result == AVERROR_EOF) {
      _draining = true;
      // A null packet tells the decoder that no input follows. Without it the last pictures, held
      // back for reordering, would never come out.
      avcodec_send_packet(_codec.get(), nullptr);
      continue;
    }
    if (result < 0) {
      error = "the file breaks off (" + AvError(result) + ")";
      return DecodeStatus::Failed;
    }
    if (_packet->stream_index == _stream) {
      result = avcodec_send_packet(_codec.get(), _packet.get());
      // The decoder keeps its own reference to the data, so the packet is released whether or not
      // it was accepted, and before the result is judged.
      av_packet_unref(_packet.get());
      // A packet with invalid data is skipped and decoding goes on with the next one; other errors
      // end the clip.
      if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_INVALIDDATA) {
        error = "the picture data is corrupt (" + AvError(result) + ")";
        return DecodeStatus::Failed;
      }
    } else {
      av_packet_unref(_packet.get());
    }
  }
}

// Scales the last decoded picture into `out` as RGBA. A width or height of zero or less selects
// the picture's own size for both, and `time` is only stored with the result. It may be called
// again for the same picture, since the source is not changed.
bool FfmpegPicture::Convert(int width, int height, double time, VideoFrame& out) {
  const AVFrame& frame = *_frame;
  if (!_haveFrame || frame.width <= 0 || frame.height <= 0 || frame.data[0] == nullptr) return false;
  if (width <= 0 || height <= 0) {
    width = frame.width;
    height = frame.height;
  }
  if (width > VideoDecoder::MAX_SIDE || height > VideoDecoder::MAX_SIDE) return false;
  // Returns the same scaler while sizes and format stay the same and replaces it otherwise, so a
  // picture that changes size in mid-stream still converts. The old pointer must not be used after
  // this call.
  _scaler = sws_getCachedContext(_scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width,
                                 height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (_scaler == nullptr) return false;
  out.width = width;
  out.height = height;
  out.timeSeconds = time;
  out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
  // Rows are packed without padding: at 640 x 360 a row takes 2560 bytes and the buffer 921600.
  int strides[4] = {width * 4, 0, 0, 0};
  return sws_scale(_scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) == height;
}

// Decodes the file's sound in one pass into interleaved 16-bit samples at the wanted rate and
// channel count. After a failure `out` may hold part of the track, so only the return value tells
// whether it can be used.
bool ReadAudio(const std::filesystem::path& file, int sampleRate, int channels, VideoAudio& out, std::string& error) {
  out.sampleRate = sampleRate;
  out.channels = channels;
  out.samples.clear();
  FormatPtr format = OpenContainer(file, AVMEDIA_TYPE_AUDIO, error);
  if (!format) return false;
  int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0) {
    error = "the file has no sound";
    return false;
  }
  const AVStream& stream = *format->streams[index];
  out.title = TrackTitle(stream);
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    if (static_cast<int>(i) != index) format->streams[i]->discard = AVDISCARD_ALL;
  }
  CodecPtr codec = OpenCodec(stream, error);
  if (!codec) return false;
  if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) {
    error = "the sound's format is not usable";
    return false;
  }
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);
  SwrContext* rawSwr = nullptr;
  int result = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, sampleRate, &codec->ch_layout,
                                   codec->sample_fmt, codec->sample_rate, 0, nullptr);
  // Owned before the result is checked, so a resampler that was allocated but fails to initialize
  // is still freed. It has copied the layout, which can therefore be released next.
  SwrPtr swr(rawSwr);
  av_channel_layout_uninit(&outLayout);
  if (result < 0 || !swr || swr_init(swr.get()) < 0) {
    error = "cannot convert the sound";
    return false;
  }
  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  // A sound track longer than this is cut: the player holds it in memory whole.
  const std::size_t maxSamples = static_cast<std::size_t>(sampleRate) * channels * 60;
  // Moves every picture-free frame the decoder has ready through the resampler to the end of
  // `out.samples`. Needing more input or reaching the end is the normal way out; false means a
  // real error.
  auto drain = [&]() -> bool {
    while ((result = avcodec_receive_frame(codec.get(), frame.get())) == 0) {
      // An upper bound per channel, including what the resampler has buffered. The vector grows to
      // it first and is cut back to the amount really made.
      const int room = swr_get_out_samples(swr.get(), frame->nb_samples);
      if (room < 0) return false;
      const std::size_t at = out.samples.size();
      out.samples.resize(at + static_cast<std::size_t>(room) * channels);
      std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.samples.data() + at);
      const int made = swr_convert(swr.get(), &target, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                   frame->nb_samples);
      if (made < 0) return false;
      out.samples.resize(at + static_cast<std::size_t>(made) * channels);
      // Tested after a whole frame, so the result can pass the limit slightly. For 48000 Hz and
      // two channels the limit is 5760000 values, which is 60 seconds.
      if (out.samples.size() > maxSamples) return true;
    }
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
  };
  while ((result = av_read_frame(format.get(), packet.get())) >= 0) {
    if (packet->stream_index == index) {
      result = avcodec_send_packet(codec.get(), packet.get());
      av_packet_unref(packet.get());
      if ((result < 0 && result != AVERROR_INVALIDDATA) || !drain()) {
        error = "the sound data is corrupt";
        return false;
      }
      if (out.samples.size() > maxSamples) break;
    } else {
      av_packet_unref(packet.get());
    }
  }
  // Ends the input so that the decoder gives up its delayed frames; this has to come before the
  // resampler is emptied, because those frames still pass through it.
  avcodec_send_packet(codec.get(), nullptr);
  drain();
  // What the resampler still holds.
  while (true) {
    const std::size_t at = out.samples.size();
    out.samples.resize(at + 4096 * static_cast<std::size_t>(channels));
    std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.samples.data() + at);
    // Null input asks only for buffered sound, at most 4096 samples per channel each time, or 8192
    // values in stereo. Zero means it is empty; an error also ends the loop, and the unused room
    // is cut off either way.
    const int made = swr_convert(swr.get(), &target, 4096, nullptr, 0);
    out.samples.resize(at + static_cast<std::size_t>(std::max(0, made)) * channels);
    if (made <= 0) break;
  }
  if (out.samples.empty()) {
    error = "the sound track is empty";
    return false;
  }
  return true;
}

// Ownership passes to the caller through the raw pointer; null means failure, with the reason in
// `error`, which must not be null.
IVideoPicture* OpenPicture(const char* file, std::string* error) { return FfmpegPicture::Open(file, *error).release(); }

bool ReadAudioFor(const char* file, int sampleRate, int channels, VideoAudio* out, std::string* error) {
  return ReadAudio(file, sampleRate, channels, *out, *error);
}

// A constant with static storage, so the pointer handed out below stays valid for as long as the
// module is loaded.
constexpr VideoCodecTable TABLE{VIDEO_CODEC_VERSION, &OpenPicture, &ReadAudioFor};

}  // namespace
}  // namespace engine

// C linkage keeps the symbol name plain so it can be looked up by text, and default visibility
// exports it even when the module is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const engine::VideoCodecTable* quelmar_video_codec() {
  return &engine::TABLE;
}
