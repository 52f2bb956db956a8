#pragma once
// The in-game item strip of the taser and hair clipper views: a horizontal recycling list of one-tile
// cells, the object named "gameplaySelectItemScroller", with its tiles named "Item{n}".

#include "app/home/GameplaySelectItemScroller.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RecyclingListCell.h"

namespace content {

// A strip cell: a SelectItemCellView with one tile slot.
engine::RecyclingListCell& BuildGameplayStripCell(engine::SceneObject& parent);

// The strip under `parent`, anchored at `anchor` with its centre `offset` away, full width; the strip
// component is on the returned object's GameplaySelectItemScroller.
quelmar::GameplaySelectItemScroller& BuildGameplaySelectItemScroller(engine::SceneObject& parent, engine::Vec2 anchor,
                                                                     engine::Vec2 offset);

}  // namespace content
