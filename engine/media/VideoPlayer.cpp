#include "engine/media/VideoPlayer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/assets/VideoClip.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/media/VideoAudioOutput.h"

namespace engine {
namespace {

// Headless, the main thread waits for the decoder; a decoder that gives nothing for this long is
// treated as broken rather than hanging the run. Generous, because a loaded machine (a sanitizer build,
// parallel tests) can starve the decoder thread for many seconds.
constexpr auto DECODER_STALL_LIMIT = std::chrono::seconds(90);
// The sound track's format when no audio device says what it wants (headless).
constexpr int DEFAULT_SAMPLE_RATE = 44100;
constexpr int DEFAULT_CHANNELS = 2;
// Frame times are compared with this much slack, so a frame due at exactly t is shown at t.
constexpr double TIME_EPSILON = 1e-6;

enum class DecodeStage { Opening, Ready, Ended, Failed };

// The current engine's choice of where pictures are decoded.
struct VideoDecodePlace {
  bool onFrameThread = false;
};

}  // namespace

// What the decode thread and the main thread share; only ever touched under `lock`.
struct VideoPlayer::Shared {
  std::mutex lock;
  std::condition_variable changed;
  DecodeStage stage = DecodeStage::Opening;
  std::string error;  // why opening failed, or why the data broke off after some frames
  VideoStreamInfo info;
  double frameSeconds = 1.0 / 30.0;
  double lastFrameTime = 0.0;
  std::shared_ptr<VideoAudio> audio;
  std::deque<VideoFrame> queue;
  std::vector<std::vector<std::uint8_t>> spare;  // pixel buffers handed back for reuse
  double wantedTime = 0.0;                       // the main thread's playing time, for skipping
  bool stop = false;
  std::uint64_t skipped = 0;
};

// What one reading of a clip holds: the decoder and where its pictures go. Read by the decode thread, or
// by the frame's thread where there is none.
struct VideoPlayer::Decoding {
  std::shared_ptr<Shared> shared;
  std::filesystem::path file;
  std::shared_ptr<VideoTexture> texture;
  bool skipOnDrop = true;
  int sampleRate = DEFAULT_SAMPLE_RATE;
  int channels = DEFAULT_CHANNELS;
  std::unique_ptr<VideoDecoder> decoder;

  // Opens the file and reads the first picture: the stage becomes Ready or Failed.
  void Open();
  // Reads the next picture into the queue (or skips it when it is already late); false once the clip
  // has ended or broken off.
  bool Next();

 private:
  void Finish(DecodeStage stage, std::string error);
  bool ConvertInto(VideoFrame& frame);
};

void VideoPlayer::SetDecodeOnFrameThread(bool onFrameThread) {
  Engine::Current().Subsystem<VideoDecodePlace>().onFrameThread = onFrameThread;
}

bool VideoPlayer::DecodesOnFrameThread() {
  const Engine* engine = Engine::TryCurrent();
  const VideoDecodePlace* place = engine != nullptr ? engine->TrySubsystem<VideoDecodePlace>() : nullptr;
  return place != nullptr && place->onFrameThread;
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() { JoinThread(); }

std::string VideoPlayer::ClipName() const {
  if (!clip) return "(no clip)";
  return "'" + clip->Address() + "' (" + clip->FilePath().string() + ")";
}

double VideoPlayer::LengthSeconds() const {
  if (!_prepared) return 0.0;
  if (_info.durationSeconds > 0.0) return _info.durationSeconds;
  return clip && clip->LengthSeconds() ? *clip->LengthSeconds() : 0.0;
}

std::uint64_t VideoPlayer::FramesSkipped() const {
  if (!_shared) return _framesSkipped;
  std::lock_guard guard(_shared->lock);
  return _framesSkipped + _shared->skipped;
}

void VideoPlayer::Prepare() {
  JoinThread();
  StopAudio();
  _prepared = false;
  _playing = false;
  _playTime = 0.0;
  _framesShown = 0;
  _framesSkipped = 0;
  _reportedBreak = false;
  if (!targetTexture) targetTexture = std::make_shared<VideoTexture>();
  if (!clip) {
    Fail("no clip is set");
    return;
  }
  StartThread();
  _stage = Stage::Preparing;
}

void VideoPlayer::Play() {
  if (_playing) return;
  if (_prepared) {
    StartPlaying();
    return;
  }
  _playRequested = true;
  if (_stage != Stage::Preparing) Prepare();
}

void VideoPlayer::Stop() {
  JoinThread();
  StopAudio();
  _stage = Stage::Idle;
  _prepared = false;
  _playing = false;
  _playRequested = false;
  _playTime = 0.0;
  if (targetTexture) targetTexture->Clear();
}

void VideoPlayer::StartThread() {
  _shared = std::make_shared<Shared>();
  int sampleRate = DEFAULT_SAMPLE_RATE;
  int channels = DEFAULT_CHANNELS;
  if (auto output = VideoAudioOutput::Current()) {
    sampleRate = output->SampleRate();
    channels = output->Channels();
  }
  _decoding = std::make_shared<Decoding>();
  _decoding->shared = _shared;
  _decoding->file = clip->FilePath();
  _decoding->texture = targetTexture;
  _decoding->skipOnDrop = skipOnDrop;
  _decoding->sampleRate = sampleRate;
  _decoding->channels = channels;
  // Without a thread the clip is opened when the next frame looks for it, as a thread's outcome would
  // arrive then.
  if (!DecodesOnFrameThread()) _thread = std::thread(&VideoPlayer::DecodeLoop, _decoding);
}

void VideoPlayer::JoinThread() {
  if (_shared) {
    {
      std::lock_guard guard(_shared->lock);
      _shared->stop = true;
    }
    _shared->changed.notify_all();
  }
  if (_thread.joinable()) _thread.join();
  if (_shared) _framesSkipped += _shared->skipped;
  _decoding.reset();
  _shared.reset();
}

void VideoPlayer::StopAudio() {
  if (_audioHandle == 0) return;
  if (auto output = VideoAudioOutput::Current()) output->Stop(_audioHandle);
  _audioHandle = 0;
}

void VideoPlayer::Fail(const std::string& reason) {
  JoinThread();
  _stage = Stage::Failed;
  _prepared = false;
  _playing = false;
  _playRequested = false;
  EngineLog::Error("VideoPlayer: cannot play " + ClipName() + ": " + reason);
  errorReceived.Publish(*this, reason);
}

void VideoPlayer::OnFrame() {
  if (_stage == Stage::Preparing) FinishPreparing();
  if (_playing) Advance(GetEngine().GetTime().UnscaledDeltaTime());
}

void VideoPlayer::OnDisabled() { Stop(); }

void VideoPlayer::OnDestroyed() { Stop(); }

void VideoPlayer::FinishPreparing() {
  Shared& shared = *_shared;
  if (DecodesOnFrameThread() && _decoding && shared.stage == DecodeStage::Opening) _decoding->Open();
  VideoFrame first;
  bool failed = false;
  {
    std::unique_lock guard(shared.lock);
    if (GetEngine().UsesManualClock()) {
      shared.changed.wait_for(guard, DECODER_STALL_LIMIT, [&] { return shared.stage != DecodeStage::Opening; });
    }
    if (shared.stage == DecodeStage::Opening) {
      if (!GetEngine().UsesManualClock()) return;  // still opening; look again next frame
      shared.stage = DecodeStage::Failed;
      shared.error = "the decoder gave nothing";
    }
    failed = shared.stage == DecodeStage::Failed;
    if (!failed) {
      _info = shared.info;
      _audio = shared.audio;
      if (!shared.queue.empty()) {
        first = std::move(shared.queue.front());
        shared.queue.pop_front();
      }
    }
  }
  if (failed) {
    std::string reason = shared.error;  // the thread has finished: nothing writes it any more
    Fail(reason);
    return;
  }
  shared.changed.notify_all();
  // The first picture is on the texture from the moment the clip is prepared: nothing older shows.
  if (!first.Empty()) {
    targetTexture->Upload(first);
    ++_framesShown;
  }
  _stage = Stage::Prepared;
  _prepared = true;
  prepareCompleted.Publish(*this);
  if (_playRequested && _prepared && !_playing) StartPlaying();
}

void VideoPlayer::StartPlaying() {
  _playRequested = false;
  _playing = true;
  _playTime = 0.0;
  if (_audio) {
    if (auto output = VideoAudioOutput::Current()) _audioHandle = output->Start(_audio, audioVolume);
    VideoAudioOutput::Record({clip ? clip->Address() : std::string(), _audio->title, _audio->LengthSeconds()});
  }
}

void VideoPlayer::Advance(double deltaSeconds) {
  if (!_shared) return;
  Shared& shared = *_shared;
  _playTime += deltaSeconds;
  const bool onFrameThread = DecodesOnFrameThread();
  if (onFrameThread) DecodeDue();
  const bool waitForDecoder = GetEngine().UsesManualClock() && !onFrameThread;
  VideoFrame newest;
  bool got = false;
  bool ended = false;
  std::string broke;
  double endTime = 0.0;
  {
    std::unique_lock guard(shared.lock);
    shared.wantedTime = _playTime;
    while (true) {
      while (!shared.queue.empty() && shared.queue.front().timeSeconds <= _playTime + TIME_EPSILON) {
        if (got && shared.spare.empty()) shared.spare.push_back(std::move(newest.rgba));
        newest = std::move(shared.queue.front());
        shared.queue.pop_front();
        got = true;
      }
      shared.changed.notify_all();
      if (!shared.queue.empty() || shared.stage != DecodeStage::Ready || !waitForDecoder) break;
      if (!shared.changed.wait_for(guard, DECODER_STALL_LIMIT,
                                   [&] { return !shared.queue.empty() || shared.stage != DecodeStage::Ready; })) {
        shared.stage = DecodeStage::Ended;
        shared.error = "the decoder stalled";
      }
    }
    ended = shared.stage != DecodeStage::Ready && shared.queue.empty();
    if (ended) {
      broke = shared.error;
      endTime = shared.lastFrameTime + shared.frameSeconds;
    }
  }
  if (got) {
    targetTexture->Upload(newest);
    ++_framesShown;
    std::lock_guard guard(shared.lock);
    // One spare buffer is enough for the decoder to reuse; more would only hold memory.
    if (shared.spare.empty()) shared.spare.push_back(std::move(newest.rgba));
  }
  if (!ended) return;
  if (!broke.empty() && !_reportedBreak) {
    _reportedBreak = true;
    EngineLog::Warning("VideoPlayer: " + ClipName() + " breaks off at " + std::to_string(endTime) + " s: " + broke);
  }
  // The last picture stays up for its own frame time before the clip counts as ended.
  if (_playTime + TIME_EPSILON < endTime) return;
  if (isLooping) {
    JoinThread();
    StartThread();
    _stage = Stage::Preparing;
    _playRequested = true;
    _playing = false;
    loopPointReached.Publish(*this);
    return;
  }
  _playing = false;
  JoinThread();
  loopPointReached.Publish(*this);
}

void VideoPlayer::DecodeDue() {
  if (!_decoding) return;
  Shared& shared = *_shared;
  for (;;) {
    {
      std::lock_guard guard(shared.lock);
      shared.wantedTime = _playTime;
      if (shared.stop || shared.stage != DecodeStage::Ready || shared.queue.size() >= QUEUE_CAPACITY) return;
      if (!shared.queue.empty() && shared.queue.back().timeSeconds > _playTime + TIME_EPSILON) return;
    }
    if (!_decoding->Next()) return;
  }
}

void VideoPlayer::DecodeLoop(std::shared_ptr<Decoding> decoding) {
  decoding->Open();
  Shared& shared = *decoding->shared;
  {
    std::lock_guard guard(shared.lock);
    if (shared.stage != DecodeStage::Ready) return;
  }
  while (true) {
    {
      std::unique_lock guard(shared.lock);
      shared.changed.wait(guard, [&] { return shared.stop || shared.queue.size() < VideoPlayer::QUEUE_CAPACITY; });
      if (shared.stop) return;
    }
    if (!decoding->Next()) return;
  }
}

void VideoPlayer::Decoding::Finish(DecodeStage stage, std::string error) {
  {
    std::lock_guard guard(shared->lock);
    shared->stage = stage;
    if (!error.empty()) shared->error = std::move(error);
  }
  shared->changed.notify_all();
}

bool VideoPlayer::Decoding::ConvertInto(VideoFrame& frame) {
  auto [width, height] = texture->DisplaySize();
  {
    std::lock_guard guard(shared->lock);
    if (!shared->spare.empty()) {
      frame.rgba = std::move(shared->spare.back());
      shared->spare.pop_back();
    }
  }
  // A buffer of a larger picture than the display now wants (a frame converted before the display said
  // its size) would keep all its pages: it is let go and a buffer of the right size made.
  const std::size_t wanted = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (wanted > 0 && frame.rgba.capacity() > wanted + wanted / 4) frame.rgba = {};
  return decoder->Convert(width, height, frame);
}

void VideoPlayer::Decoding::Open() {
  std::string error;
  decoder = VideoDecoder::Open(file, error);
  if (!decoder) return Finish(DecodeStage::Failed, error);

  std::shared_ptr<VideoAudio> audio;
  if (decoder->Info().hasAudio) {
    audio = std::make_shared<VideoAudio>();
    std::string audioError;
    if (!VideoDecoder::ReadAudio(file, sampleRate, channels, *audio, audioError)) {
      EngineLog::Warning("VideoPlayer: the sound of " + file.string() + " is left out: " + audioError);
      audio.reset();
    }
  }

  // The first picture belongs to preparing: a clip whose first picture cannot be read is not prepared.
  VideoFrame first;
  DecodeStatus status = decoder->DecodeNext();
  if (status == DecodeStatus::End) return Finish(DecodeStage::Failed, "the file holds no picture");
  if (status == DecodeStatus::Failed) return Finish(DecodeStage::Failed, decoder->Error());
  if (!ConvertInto(first)) return Finish(DecodeStage::Failed, "the picture cannot be converted");
  {
    std::lock_guard guard(shared->lock);
    shared->info = decoder->Info();
    shared->frameSeconds = decoder->FrameSeconds();
    shared->lastFrameTime = first.timeSeconds;
    shared->audio = audio;
    shared->queue.push_back(std::move(first));
    shared->stage = DecodeStage::Ready;
  }
  shared->changed.notify_all();
}

bool VideoPlayer::Decoding::Next() {
  double wanted = 0.0;
  {
    std::lock_guard guard(shared->lock);
    wanted = shared->wantedTime;
  }
  const DecodeStatus status = decoder->DecodeNext();
  if (status == DecodeStatus::End) {
    Finish(DecodeStage::Ended, "");
    return false;
  }
  if (status == DecodeStatus::Failed) {
    Finish(DecodeStage::Ended, decoder->Error());
    return false;
  }
  const double time = decoder->CurrentTime();
  {
    std::lock_guard guard(shared->lock);
    shared->lastFrameTime = time;
  }
  // Already late: the next frame is due too, so this one would never be seen.
  if (skipOnDrop && time + decoder->FrameSeconds() <= wanted + TIME_EPSILON) {
    std::lock_guard guard(shared->lock);
    ++shared->skipped;
    return true;
  }
  VideoFrame frame;
  if (!ConvertInto(frame)) return true;
  {
    std::lock_guard guard(shared->lock);
    shared->queue.push_back(std::move(frame));
  }
  shared->changed.notify_all();
  return true;
}

}  // namespace engine
