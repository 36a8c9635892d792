/*
 * Holds one process-wide event, created on the first call.
 */
#include "platform/core/ApplicationPause.h"

namespace engine {

Event<bool>& ApplicationPause() {
    static Event<bool> event;
    return event;
}

}  // namespace engine
