/*
 * Keeps one audio output and one recorder per engine, and sends each call to the pair of the
 * engine that is current at that moment. Without a current engine, Install and SetRecorder drop
 * what they are given, Current returns null and Record does nothing.
 */
#include "engine/media/VideoAudioOutput.h"

#include "engine/loop/Engine.h"

namespace engine {
namespace {

// The current engine's output and recorder.
struct VideoAudioRoute {
  std::shared_ptr<IVideoAudioOutput> output;
  VideoAudioOutput::Recorder recorder;
};

// Looked up afresh on each call, so a change of current engine takes effect at once.
VideoAudioRoute* CurrentRoute() {
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? &engine->Subsystem<VideoAudioRoute>() : nullptr;
}

}  // namespace

void VideoAudioOutput::Install(std::shared_ptr<IVideoAudioOutput> output) {
  if (VideoAudioRoute* route = CurrentRoute()) route->output = std::move(output);
}

std::shared_ptr<IVideoAudioOutput> VideoAudioOutput::Current() {
  VideoAudioRoute* route = CurrentRoute();
  return route != nullptr ? route->output : nullptr;
}

void VideoAudioOutput::SetRecorder(Recorder recorder) {
  if (VideoAudioRoute* route = CurrentRoute()) route->recorder = std::move(recorder);
}

void VideoAudioOutput::Record(const VideoAudioRecord& record) {
  VideoAudioRoute* route = CurrentRoute();
  if (route == nullptr || !route->recorder) return;
  // A copy: the recorder may replace itself.
  Recorder recorder = route->recorder;
  recorder(record);
}

}  // namespace engine
