#include "app/modes/bomb/BombController.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/SceneObject.h"

namespace quelmar {

void BombController::Init(const quelmar::SoundConfig& soundConfig) {
  ToyController::Init(soundConfig);
  posYBegin = POS_Y_BEGIN;
  // The visual has no parent, so its local position is its world position.
  Object().GetTransform().localPosition.y = posYBegin;
}

std::string BombController::FormatTime(int timeInSeconds) {
  const int seconds = std::max(0, timeInSeconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

void BombController::RefreshTimeText(int timeInSeconds) {
  if (auto label = timeText.lock()) label->text = FormatTime(timeInSeconds);
}

}  // namespace quelmar
