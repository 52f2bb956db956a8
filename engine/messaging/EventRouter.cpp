/*
 * Looks up the shared router through the current engine.
 */
#include "engine/messaging/EventRouter.h"

#include "engine/loop/Engine.h"

namespace engine {

// Nothing is cached here, so each call follows the current engine.
EventRouter& EventRouter::Default() { return Engine::Current().Subsystem<EventRouter>(); }

}  // namespace engine
