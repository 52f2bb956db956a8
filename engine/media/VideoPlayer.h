#pragma once
// Plays a video clip into a VideoTexture: prepare (open the file, read the first picture), a prepared
// event, play in step with real (unscaled) time, an end-reached event, stop; looping on or off; frames
// that fall behind are skipped rather than shown late.
//
// A decode thread reads and converts the pictures into a small bounded queue; the main thread, once a
// frame, only takes the newest frame that is due and hands it to the texture. Where a platform has no
// threads (the browser), SetDecodeOnFrameThread makes the frame's own thread read each picture as it
// falls due instead. On the manual clock
// (headless runs, tests) the main thread waits for the decoder whenever the due frame is not decoded
// yet, so every run shows the same frame at the same game time, however fast the machine is.
//
// The clip's sound track, when it has one, starts with the picture on the installed VideoAudioOutput and
// is reported to its recorder. A missing, truncated or corrupt file logs one line naming the clip and
// the reason and raises errorReceived instead of prepareCompleted; nothing else happens.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoTexture.h"
#include "engine/messaging/Signal.h"
#include "engine/scene/Component.h"

namespace engine {

class VideoClip;

class VideoPlayer : public Component {
 public:
  // Decoded frames waiting to be shown: one, because each is a whole picture at display size, and the next
  // picture takes the decoder about a millisecond of the 33 a frame of the clip lasts.
  static constexpr std::size_t QUEUE_CAPACITY = 1;

  VideoPlayer();
  ~VideoPlayer() override;

  // For the current engine: pictures are read on the frame's thread when they are due, with no decode thread.
  static void SetDecodeOnFrameThread(bool onFrameThread);
  static bool DecodesOnFrameThread();

  std::shared_ptr<const VideoClip> clip;
  bool isLooping = false;
  // Skip frames that are already late instead of converting and showing each one.
  bool skipOnDrop = true;
  float audioVolume = 1.0f;
  // Where the pictures go; made by the player when nobody set one.
  std::shared_ptr<VideoTexture> targetTexture;

  Signal<VideoPlayer&> prepareCompleted;
  Signal<VideoPlayer&> loopPointReached;
  Signal<VideoPlayer&, const std::string&> errorReceived;

  // Starts reading `clip` (again, from its start). The outcome arrives on a later frame.
  void Prepare();
  // Plays once prepared; prepares first if needed.
  void Play();
  // Stops reading and playing, silences the sound track and clears the texture.
  void Stop();

  bool IsPrepared() const { return _prepared; }
  bool IsPlaying() const { return _playing; }
  // Seconds played since Play.
  double Time() const { return _playTime; }
  // The file's length, or the catalogue's when the file does not say; 0 before prepared.
  double LengthSeconds() const;
  const VideoStreamInfo& Info() const { return _info; }
  // Since the last Prepare.
  std::uint64_t FramesShown() const { return _framesShown; }
  std::uint64_t FramesSkipped() const;

 protected:
  void OnFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct Shared;
  struct Decoding;
  enum class Stage { Idle, Preparing, Prepared, Failed };

  static void DecodeLoop(std::shared_ptr<Decoding> decoding);
  // Without a decode thread: reads pictures until one beyond the playing time is queued (or the queue
  // is full, or the clip has ended).
  void DecodeDue();
  void StartThread();
  void JoinThread();
  void FinishPreparing();
  void Fail(const std::string& reason);
  void StartPlaying();
  void Advance(double deltaSeconds);
  void StopAudio();
  std::string ClipName() const;

  std::shared_ptr<Shared> _shared;
  std::shared_ptr<Decoding> _decoding;
  std::thread _thread;
  Stage _stage = Stage::Idle;
  bool _prepared = false;
  bool _playing = false;
  bool _playRequested = false;
  double _playTime = 0.0;
  VideoStreamInfo _info;
  std::shared_ptr<const VideoAudio> _audio;
  std::int64_t _audioHandle = 0;
  std::uint64_t _framesShown = 0;
  std::uint64_t _framesSkipped = 0;  // by decoders already finished
  bool _reportedBreak = false;
};

}  // namespace engine
