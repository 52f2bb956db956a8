/*
 * Reports under the fixed name, not ViewId(), so the modes inheriting this step count as one view.
 */
#include "app/views/GameUIView.h"

#include "app/core/ServiceLocator.h"
#include "app/services/analytics/AnalyticHelper.h"

namespace quelmar {

void GameUIView::ExtraActionOnVisible() {
  CustomViewShowAds::ExtraActionOnVisible();
  ServiceLocator::Instance().Resolve<AnalyticHelper>().OpenViewEvent(GameConstants::GAME_VIEW_NAME);
}

}  // namespace quelmar
