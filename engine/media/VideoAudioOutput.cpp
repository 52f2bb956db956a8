/*
 * Keeps the process's one output and one recorder behind a single mutex, handing out shared or
 * copied objects so a caller can go on using one that is replaced meanwhile.
 */
#include "engine/media/VideoAudioOutput.h"

#include <mutex>

namespace engine {
namespace {

struct Globals {
  std::mutex lock;
  std::shared_ptr<IVideoAudioOutput> output;
  VideoAudioOutput::Recorder recorder;
};

Globals& State() {
  static Globals globals;
  return globals;
}

}  // namespace

void VideoAudioOutput::Install(std::shared_ptr<IVideoAudioOutput> output) {
  std::lock_guard guard(State().lock);
  State().output = std::move(output);
}

std::shared_ptr<IVideoAudioOutput> VideoAudioOutput::Current() {
  std::lock_guard guard(State().lock);
  return State().output;
}

void VideoAudioOutput::SetRecorder(Recorder recorder) {
  std::lock_guard guard(State().lock);
  State().recorder = std::move(recorder);
}

void VideoAudioOutput::Record(const VideoAudioRecord& record) {
  Recorder recorder;
  {
    // Only the copy is made under the lock: a recorder calling back into this class would
    // otherwise deadlock on it.
    std::lock_guard guard(State().lock);
    recorder = State().recorder;
  }
  if (recorder) recorder(record);
}

}  // namespace engine
