#pragma once
// Makes a live arc crackle: of its frames (the same arc drawn along different jagged paths) one is shown
// at a time, swapped at short irregular intervals, and the whole arc now and then drops out for a frame,
// as a real discharge between two prongs does. Runs only while its object is active.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace quelmar {

class TaserArcFlicker : public engine::Component {
 public:
  // Set in the item template.
  std::vector<std::weak_ptr<engine::SceneObject>> frames;
  // Seconds between swaps: a random value between the two.
  float minSwapSeconds = 0.025f;
  float maxSwapSeconds = 0.07f;
  // Chance, at a swap, that no frame is shown until the next one.
  float dropoutChance = 0.08f;
  std::uint32_t seed = 1;

  // The frame shown now; -1 while the arc has dropped out.
  int ShownFrame() const { return _shown; }

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  float NextRandom();
  void Swap();

  std::uint32_t _state = 0;
  float _untilSwap = 0.0f;
  int _shown = -1;
};

}  // namespace quelmar
