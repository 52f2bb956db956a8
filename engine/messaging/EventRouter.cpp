#include "engine/messaging/EventRouter.h"

namespace engine {

EventRouter& EventRouter::Default() {
  static EventRouter* const instance = new EventRouter();
  return *instance;
}

}  // namespace engine
