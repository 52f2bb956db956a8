#pragma once
// Shows the fill of a bar as the progress value of the label beside it, so a percentage label follows a
// bar that something else fills.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressTarget.h"

namespace content {

class FillAmountProgress : public engine::Component {
 public:
  std::weak_ptr<engine::Image> source;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  std::weak_ptr<engine::ProgressTarget> _progress;
};

}  // namespace content
