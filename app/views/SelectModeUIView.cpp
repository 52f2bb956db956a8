/*
 * Answers the back key with a log line when CanBack() allows it, and nothing else.
 */
#include "app/views/SelectModeUIView.h"

#include "engine/core/Log.h"

namespace quelmar {

void SelectModeUIView::OnBackPressed(const engine::BackButtonSignal& /*signal*/) {
  if (CanBack()) engine::Log::Info("Nothing to back");
}

}  // namespace quelmar
