// The video module's codec: the decoding side of VideoDecoder, built into libquelmar_video.so and reached
// through the table of VideoCodec.h. Our clips are MP4 files of VP9 pictures and an Opus sound track:
// our own reader takes the samples out of the file (Mp4Reader), libvpx decodes the pictures, libyuv
// scales and converts them to RGBA, libopus decodes the sound and libsamplerate brings it to the audio
// device's rate. Each of those is one small library with no dependencies of its own beyond the C and C++
// runtimes, and SDL already maps libsamplerate and libopus in the window. Nothing of the program is called
// from here (see VideoCodec.h).

#include <libyuv/convert_argb.h>
#include <libyuv/scale.h>
#include <opus.h>
#include <samplerate.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/media/Mp4Reader.h"
#include "engine/media/VideoCodec.h"
#include "engine/media/Vp9Packet.h"

namespace engine {
namespace {

// What one clip may cost before it is refused as unplayable. A hostile file can claim pictures of any
// size; libvpx allocates what a frame's header claims (up to 16384 x 16384 in Debian's build) before it
// decodes a byte of it, so each frame's header is read and checked first (Vp9Packet). The app's clips are
// a few hundred pixels a side, a picture and a sound.
constexpr std::int64_t MAX_PIXELS = 2048 * 2048;  // of a decoded picture
constexpr int OPUS_RATE = 48000;                  // Opus always decodes at this rate here
constexpr int OPUS_MAX_FRAME = OPUS_RATE * 120 / 1000;
constexpr double MAX_SOUND_SECONDS = 60.0;  // a longer track is cut: the player holds it in memory whole

double Seconds(std::int64_t value, std::uint32_t timescale) { return static_cast<double>(value) / timescale; }

// MP4 keeps a track's name as its handler name; the muxers' own default names say nothing and are left out.
std::string TrackTitle(const Mp4Track& track) {
  const std::string& name = track.handlerName;
  if (name.empty() || name == "SoundHandler" || name == "VideoHandler") return {};
  return name;
}

std::string CodecName(const std::string& fourcc) {
  std::string name;
  for (char c : fourcc) name += (c >= 0x20 && c < 0x7f) ? c : '?';
  return name;
}

// The matrix that undoes the encoder's RGB to YUV, with U and V swapped so libyuv writes R, G, B, A.
const libyuv::YuvConstants* RgbaMatrix(const vpx_image_t& image) {
  const bool full = image.range == VPX_CR_FULL_RANGE;
  switch (image.cs) {
    case VPX_CS_BT_709:
      return full ? &libyuv::kYvuF709Constants : &libyuv::kYvuH709Constants;
    case VPX_CS_BT_2020:
      return full ? &libyuv::kYvuV2020Constants : &libyuv::kYvu2020Constants;
    default:  // BT.601 (our clips), SMPTE 170M or unknown
      return full ? &libyuv::kYvuJPEGConstants : &libyuv::kYvuI601Constants;
  }
}

class VpxPicture final : public IVideoPicture {
 public:
  static std::unique_ptr<VpxPicture> Open(const std::filesystem::path& file, std::string& error);
  VpxPicture() = default;
  ~VpxPicture() override {
    if (_codecReady) vpx_codec_destroy(&_codec);
  }
  VpxPicture(const VpxPicture&) = delete;
  VpxPicture& operator=(const VpxPicture&) = delete;

  const VideoStreamInfo& Info() const override { return _info; }
  DecodeStatus DecodeNext(double& time, std::string& error) override;
  bool Convert(int width, int height, double time, VideoFrame& out) override;

 private:
  // Checks the frames of the packet in _packet and hands it to libvpx; false with `error` when refused.
  bool Decode(std::string& error);

  std::unique_ptr<Mp4Reader> _reader;
  const Mp4Track* _track = nullptr;
  std::size_t _next = 0;
  vpx_codec_ctx_t _codec{};
  bool _codecReady = false;
  bool _flushed = false;
  vpx_image_t* _image = nullptr;  // the last decoded picture, libvpx's until the next decode
  std::vector<std::uint8_t> _packet;
  std::vector<Vp9Packet::Frame> _frames;
  std::vector<std::uint8_t> _scaled;  // the picture scaled to the display size, still YUV
  std::int64_t _startTime = 0;
  double _currentTime = 0.0;
  bool _haveFrame = false;
  bool _ended = false;
  VideoStreamInfo _info;
};

std::unique_ptr<VpxPicture> VpxPicture::Open(const std::filesystem::path& file, std::string& error) {
  auto picture = std::make_unique<VpxPicture>();
  VpxPicture& state = *picture;
  state._reader = Mp4Reader::Open(file, error);
  if (!state._reader) return nullptr;
  state._track = state._reader->Find(Mp4TrackKind::Picture);
  if (state._track == nullptr) {
    error = "the file has no picture";
    return nullptr;
  }
  const Mp4Track& track = *state._track;
  if (track.width <= 0 || track.height <= 0 || track.width > VideoDecoder::MAX_SIDE ||
      track.height > VideoDecoder::MAX_SIDE) {
    error = "the picture size " + std::to_string(track.width) + " x " + std::to_string(track.height) + " is not usable";
    return nullptr;
  }
  if (track.codec != "vp09") {
    error = "no decoder for " + CodecName(track.codec) + " pictures (our clips are VP9)";
    return nullptr;
  }
  // One thread: the player already decodes off the main thread, and frame threads would add latency.
  vpx_codec_dec_cfg_t config{};
  config.threads = 1;
  config.w = static_cast<unsigned>(track.width);
  config.h = static_cast<unsigned>(track.height);
  if (vpx_codec_dec_init(&state._codec, vpx_codec_vp9_dx(), &config, 0) != VPX_CODEC_OK) {
    error = "cannot open the decoder";
    return nullptr;
  }
  state._codecReady = true;
  if (!track.samples.empty()) state._startTime = track.samples.front().time;

  VideoStreamInfo& info = state._info;
  info.width = track.width;
  info.height = track.height;
  // The nominal rate, from the first frame's length; the average is skewed by the last frame in short clips.
  info.framesPerSecond = 30.0;
  if (!track.samples.empty() && track.samples.front().duration > 0) {
    info.framesPerSecond = static_cast<double>(track.timescale) / track.samples.front().duration;
  }
  if (!std::isfinite(info.framesPerSecond) || info.framesPerSecond <= 0.0 || info.framesPerSecond > 1000.0) {
    info.framesPerSecond = 30.0;
  }
  info.durationSeconds =
      Seconds(static_cast<std::int64_t>(std::min<std::uint64_t>(track.duration, 1ull << 53)), track.timescale);
  if (!std::isfinite(info.durationSeconds) || info.durationSeconds < 0.0) info.durationSeconds = 0.0;
  if (const Mp4Track* sound = state._reader->Find(Mp4TrackKind::Sound)) {
    info.hasAudio = true;
    info.audioTitle = TrackTitle(*sound);
  }
  return picture;
}

bool VpxPicture::Decode(std::string& error) {
  if (!Vp9Packet::Read(_packet, _frames, error)) {
    error = "the picture data is corrupt (" + error + ")";
    return false;
  }
  for (const Vp9Packet::Frame& frame : _frames) {
    if (frame.profile != 0) {
      error = "the picture is not one we show (VP9 profile " + std::to_string(frame.profile) + ", not 8-bit 4:2:0)";
      return false;
    }
    if (frame.width > VideoDecoder::MAX_SIDE || frame.height > VideoDecoder::MAX_SIDE ||
        static_cast<std::int64_t>(frame.width) * frame.height > MAX_PIXELS) {
      error = "a picture of " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
              " is larger than a clip's may be";
      return false;
    }
  }
  // Exactly the bytes of the frames read above, whatever follows them.
  if (!Vp9Packet::HasIndex(_packet)) Vp9Packet::AppendIndex(_packet, _packet.size());
  if (vpx_codec_decode(&_codec, _packet.data(), static_cast<unsigned>(_packet.size()), nullptr, 0) != VPX_CODEC_OK) {
    const char* detail = vpx_codec_error_detail(&_codec);
    error =
        std::string("the picture data is corrupt (") + (detail != nullptr ? detail : vpx_codec_error(&_codec)) + ")";
    return false;
  }
  return true;
}

DecodeStatus VpxPicture::DecodeNext(double& time, std::string& error) {
  if (_ended) return DecodeStatus::End;
  const std::vector<Mp4Sample>& samples = _track->samples;
  while (true) {
    _image = nullptr;
    // A frame out of the flush has no sample of its own: it follows the last one.
    std::optional<std::int64_t> at;
    if (_next < samples.size()) {
      const Mp4Sample& sample = samples[_next++];
      at = sample.time;
      if (!_reader->ReadSample(sample, _packet, error)) return DecodeStatus::Failed;
      if (!Decode(error)) return DecodeStatus::Failed;
    } else if (!_flushed) {
      _flushed = true;
      vpx_codec_decode(&_codec, nullptr, 0, nullptr, 0);
    } else {
      _ended = true;
      return DecodeStatus::End;
    }
    vpx_codec_iter_t iterator = nullptr;
    _image = vpx_codec_get_frame(&_codec, &iterator);
    if (_image == nullptr) continue;  // a frame kept for reference, not shown
    double seconds = at ? Seconds(*at - _startTime, _track->timescale)
                        : (_haveFrame ? _currentTime + 1.0 / _info.framesPerSecond : 0.0);
    // Times never run backwards, so "the newest frame due" stays well defined on odd files.
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    if (_haveFrame) seconds = std::max(seconds, _currentTime);
    _currentTime = seconds;
    _haveFrame = true;
    time = seconds;
    return DecodeStatus::Frame;
  }
}

bool VpxPicture::Convert(int width, int height, double time, VideoFrame& out) {
  if (_image == nullptr || _image->fmt != VPX_IMG_FMT_I420 || _image->d_w == 0 || _image->d_h == 0) return false;
  const vpx_image_t& image = *_image;
  const int sourceWidth = static_cast<int>(image.d_w);
  const int sourceHeight = static_cast<int>(image.d_h);
  if (width <= 0 || height <= 0) {
    width = sourceWidth;
    height = sourceHeight;
  }
  if (width > VideoDecoder::MAX_SIDE || height > VideoDecoder::MAX_SIDE) return false;
  const std::uint8_t* y = image.planes[VPX_PLANE_Y];
  const std::uint8_t* u = image.planes[VPX_PLANE_U];
  const std::uint8_t* v = image.planes[VPX_PLANE_V];
  int yStride = image.stride[VPX_PLANE_Y];
  int uStride = image.stride[VPX_PLANE_U];
  int vStride = image.stride[VPX_PLANE_V];
  if (width != sourceWidth || height != sourceHeight) {
    // Scaled while still YUV: a quarter of the chroma to filter, and no RGBA picture at the clip's size.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    const std::size_t lumaBytes = static_cast<std::size_t>(width) * height;
    const std::size_t chromaBytes = static_cast<std::size_t>(chromaWidth) * chromaHeight;
    _scaled.resize(lumaBytes + 2 * chromaBytes);
    std::uint8_t* scaledY = _scaled.data();
    std::uint8_t* scaledU = scaledY + lumaBytes;
    std::uint8_t* scaledV = scaledU + chromaBytes;
    if (libyuv::I420Scale(y, yStride, u, uStride, v, vStride, sourceWidth, sourceHeight, scaledY, width, scaledU,
                          chromaWidth, scaledV, chromaWidth, width, height, libyuv::kFilterBox) != 0) {
      return false;
    }
    y = scaledY;
    u = scaledU;
    v = scaledV;
    yStride = width;
    uStride = vStride = chromaWidth;
  }
  out.width = width;
  out.height = height;
  out.timeSeconds = time;
  out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  return libyuv::I420ToARGBMatrix(y, yStride, v, vStride, u, uStride, out.rgba.data(), width * 4, RgbaMatrix(image),
                                  width, height) == 0;
}

struct OpusDecoderFreer {
  void operator()(OpusDecoder* decoder) const { opus_decoder_destroy(decoder); }
};

// The Opus set-up box: the channel count, the samples to drop at the start and the output gain.
struct OpusSetup {
  int channels = 0;
  int preSkip = 0;
  int gain = 0;  // in 1/256 dB
};

bool ReadOpusSetup(const Mp4Track& track, OpusSetup& setup, std::string& error) {
  const Mp4EntryBox* box = track.EntryBox("dOps");
  if (box == nullptr || box->body.size() < 11 || box->body[0] != 0) {
    error = "the sound's set-up is missing or broken";
    return false;
  }
  const std::uint8_t* b = box->body.data();
  setup.channels = b[1];
  setup.preSkip = b[2] << 8 | b[3];
  setup.gain = static_cast<std::int16_t>(b[8] << 8 | b[9]);
  // Mapping family 0 only: mono or stereo, which is all a clip's sound needs.
  if (b[10] != 0 || setup.channels < 1 || setup.channels > 2) {
    error = "the sound's format is not usable (" + std::to_string(setup.channels) + " channels, mapping " +
            std::to_string(b[10]) + ")";
    return false;
  }
  return true;
}

bool ReadAudio(const std::filesystem::path& file, int sampleRate, int channels, VideoAudio& out, std::string& error) {
  out.sampleRate = sampleRate;
  out.channels = channels;
  out.samples.clear();
  if (sampleRate <= 0 || sampleRate > 384000 || channels < 1 || channels > 8) {
    error = "the sound cannot be converted to " + std::to_string(sampleRate) + " Hz, " + std::to_string(channels) +
            " channels";
    return false;
  }
  auto reader = Mp4Reader::Open(file, error);
  if (!reader) return false;
  const Mp4Track* track = reader->Find(Mp4TrackKind::Sound);
  if (track == nullptr) {
    error = "the file has no sound";
    return false;
  }
  out.title = TrackTitle(*track);
  if (track->codec != "Opus") {
    error = "no decoder for " + CodecName(track->codec) + " sound (our clips carry Opus)";
    return false;
  }
  OpusSetup setup;
  if (!ReadOpusSetup(*track, setup, error)) return false;
  int result = OPUS_OK;
  std::unique_ptr<OpusDecoder, OpusDecoderFreer> decoder(opus_decoder_create(OPUS_RATE, setup.channels, &result));
  if (!decoder || result != OPUS_OK) {
    error = "cannot open the sound decoder";
    return false;
  }
  if (setup.gain != 0) opus_decoder_ctl(decoder.get(), OPUS_SET_GAIN(setup.gain));

  // The part of the decoded sound that plays: the edit's when the file has one, else all of it after the
  // set-up's pre-skip; at most a minute. Counted in frames at 48 kHz.
  const int fileChannels = setup.channels;
  const double maxFrames = OPUS_RATE * MAX_SOUND_SECONDS;
  std::size_t skip = static_cast<std::size_t>(setup.preSkip);
  std::size_t keep = static_cast<std::size_t>(maxFrames);
  if (track->hasEdit) {
    skip = static_cast<std::size_t>(std::clamp(Seconds(track->editStart, track->timescale) * OPUS_RATE, 0.0, 1e12));
    if (track->editSeconds > 0.0) {
      keep = static_cast<std::size_t>(std::lround(std::min(track->editSeconds * OPUS_RATE, maxFrames)));
    }
  }
  double trackSeconds = 0.0;
  for (const Mp4Sample& sample : track->samples) trackSeconds += Seconds(sample.duration, track->timescale);
  const double expected =
      std::clamp(trackSeconds * OPUS_RATE - static_cast<double>(skip), 0.0, static_cast<double>(keep));

  // Decoded a packet at a time and resampled as it comes: the track is never held whole at 48 kHz.
  const double ratio = static_cast<double>(sampleRate) / OPUS_RATE;
  std::unique_ptr<SRC_STATE, SRC_STATE* (*)(SRC_STATE*)> resampler(nullptr, &src_delete);
  if (sampleRate != OPUS_RATE) {
    int failed = 0;
    resampler.reset(src_new(SRC_SINC_FASTEST, fileChannels, &failed));
    if (!resampler) {
      error = std::string("cannot convert the sound (") + src_strerror(failed) + ")";
      return false;
    }
  }
  out.samples.reserve((static_cast<std::size_t>(expected * ratio) + 64) * static_cast<std::size_t>(channels));
  // To the device's channels, as 16-bit samples: the same sound on each, or the two mixed into one.
  auto emit = [&](const float* sound, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
      const float* in = sound + i * fileChannels;
      const float both = fileChannels == 1 ? in[0] : 0.5f * (in[0] + in[1]);
      for (int c = 0; c < channels; ++c) {
        const float value = c < fileChannels && channels > 1 ? in[c] : both;
        out.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
      }
    }
  };
  std::vector<float> converted((static_cast<std::size_t>(OPUS_MAX_FRAME * ratio) + 64) * fileChannels);
  auto feed = [&](const float* sound, std::size_t frames, bool last) -> bool {
    if (!resampler) {
      emit(sound, frames);
      return true;
    }
    SRC_DATA data{};
    data.data_in = sound;
    data.input_frames = static_cast<long>(frames);
    data.end_of_input = last ? 1 : 0;
    data.src_ratio = ratio;
    while (true) {
      data.data_out = converted.data();
      data.output_frames = static_cast<long>(converted.size() / fileChannels);
      if (const int failed = src_process(resampler.get(), &data); failed != 0) {
        error = std::string("cannot convert the sound (") + src_strerror(failed) + ")";
        return false;
      }
      emit(converted.data(), static_cast<std::size_t>(data.output_frames_gen));
      data.data_in += data.input_frames_used * fileChannels;
      data.input_frames -= data.input_frames_used;
      if (data.input_frames == 0 && (!last || data.output_frames_gen == 0)) return true;
    }
  };

  std::vector<std::uint8_t> packet;
  std::vector<float> frame(static_cast<std::size_t>(OPUS_MAX_FRAME) * fileChannels);
  std::size_t seen = 0;
  std::size_t kept = 0;
  for (const Mp4Sample& sample : track->samples) {
    if (kept >= keep) break;
    if (!reader->ReadSample(sample, packet, error)) {
      if (kept == 0) return false;
      break;  // the file breaks off: the sound plays up to there
    }
    int made = opus_decode_float(decoder.get(), packet.data(), static_cast<opus_int32>(packet.size()), frame.data(),
                                 OPUS_MAX_FRAME, 0);
    if (made < 0) {
      // A damaged packet is concealed for as long as it should have lasted, so what follows keeps its time.
      const double seconds = Seconds(sample.duration, track->timescale);
      const int lost = std::clamp(static_cast<int>(std::lround(std::min(seconds, 1.0) * OPUS_RATE / 120.0)) * 120, 120,
                                  OPUS_MAX_FRAME);
      made = opus_decode_float(decoder.get(), nullptr, 0, frame.data(), lost, 0);
    }
    const std::size_t frames = static_cast<std::size_t>(std::max(0, made));
    const std::size_t from = seen < skip ? std::min(frames, skip - seen) : 0;
    const std::size_t to = std::min(frames, from + (keep - kept));
    seen += frames;
    if (to > from) {
      if (!feed(frame.data() + from * fileChannels, to - from, false)) return false;
      kept += to - from;
    }
  }
  if (kept == 0 || !feed(nullptr, 0, true) || out.samples.empty()) {
    if (error.empty()) error = "the sound track is empty";
    out.samples.clear();
    return false;
  }
  return true;
}

IVideoPicture* OpenPicture(const char* file, std::string* error) { return VpxPicture::Open(file, *error).release(); }

bool ReadAudioFor(const char* file, int sampleRate, int channels, VideoAudio* out, std::string* error) {
  return ReadAudio(file, sampleRate, channels, *out, *error);
}

constexpr VideoCodecTable TABLE{VIDEO_CODEC_VERSION, &OpenPicture, &ReadAudioFor};

}  // namespace
}  // namespace engine

extern "C" __attribute__((visibility("default"))) const engine::VideoCodecTable* quelmar_video_codec() {
  return &engine::TABLE;
}
