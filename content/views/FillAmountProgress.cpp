/*
 * Copies a bar's fill each frame to the ProgressTarget on its own object, and idles while either
 * is missing.
 */
#include "content/views/FillAmountProgress.h"

#include "engine/scene/SceneObject.h"

namespace content {

void FillAmountProgress::OnStart() {
  if (auto* progress = GetComponent<engine::ProgressTarget>()) _progress = progress->WeakSelf<engine::ProgressTarget>();
  // Syncs at once, without waiting for a frame.
  OnFrame();
}

void FillAmountProgress::OnFrame() {
  auto bar = source.lock();
  auto progress = _progress.lock();
  if (!bar || !progress) return;
  if (progress->Value() != bar->FillAmount()) progress->SetValue(bar->FillAmount());
}

}  // namespace content
