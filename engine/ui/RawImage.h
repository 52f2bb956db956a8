#pragma once
// A picture in a UI rectangle that comes from code rather than from the catalogue (a video player's
// frames), tinted by the colour; a transparent colour hides it. Without a picture nothing is drawn.

#include <memory>

#include "engine/media/VideoTexture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  std::shared_ptr<VideoTexture> texture;
};

}  // namespace engine
