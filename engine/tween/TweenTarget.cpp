/*
 * Makes tween targets from scene objects and components through their weak handles, so the tween
 * can follow their lifetime.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

TweenTarget TweenTarget::Of(SceneObject& object) { return Of(object.Weak()); }

TweenTarget TweenTarget::Of(Component& component) { return Of(component.WeakSelf<Component>()); }

}  // namespace engine
