// The page's video codec: clips are played by the browser's own video element (shell/video-library.js),
// not by a module loaded at run time. Stands for engine/media/VideoCodecModule.cpp in the browser build.

#include "engine/media/VideoCodec.h"
#include "engine/media/VideoCodecModule.h"

namespace engine {

std::string VideoCodecModule::Path() { return "(the browser's video element)"; }

const VideoCodecTable* VideoCodecModule::Get(std::string& error) {
  error = "cannot load the video module: this page plays clips through the browser";
  return nullptr;
}

}  // namespace engine
