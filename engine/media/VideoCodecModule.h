#pragma once
// Finds and loads the video module (VideoCodec.h) the first time a clip is opened, and keeps it loaded
// for the rest of the process. Which file: the one QUELMAR_VIDEO_MODULE names, when it is set; else
// libquelmar_video.so beside the running program, when it is there; else the module as this build wrote it
// (so tests and benchmarks in other folders find it).

#include <string>

namespace engine {

struct VideoCodecTable;

class VideoCodecModule {
 public:
  static constexpr const char* FILE_NAME = "libquelmar_video.so";
  static constexpr const char* PATH_VARIABLE = "QUELMAR_VIDEO_MODULE";

  // The module file a load would use now.
  static std::string Path();
  // The table of the module at Path(), loading it on first use. Null with `error` set to "cannot load the
  // video module PATH: reason" when it is missing, is no module of ours or is of another build; a later call
  // tries again. Safe from any thread.
  static const VideoCodecTable* Get(std::string& error);
};

}  // namespace engine
