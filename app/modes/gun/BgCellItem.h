#pragma once
// One thumbnail slot of the background list: shows a background's thumbnail, marks the current one, and
// announces a tap as SelectBackground on the default event router.

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace quelmar {

class BgCellItem : public engine::Component {
 public:
  // Set in the template.
  std::weak_ptr<engine::SceneObject> currentMark;
  std::weak_ptr<engine::Image> imageVisual;
  std::weak_ptr<engine::Button> button;

  // A negative index empties the slot (past the end of the last row).
  void SetData(std::int32_t index, std::int32_t selectedIndex);
  engine::Task<void> SetSprite();
  void OnClick();

  std::int32_t Index() const { return _index; }

 protected:
  void OnCreated() override;

 private:
  engine::Task<void> LoadSprite(std::int32_t index);

  std::int32_t _index = 0;
};

}  // namespace quelmar
