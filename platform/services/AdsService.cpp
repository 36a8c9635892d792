#include "platform/services/AdsService.h"

namespace engine {

AdsSettings& AdsService::Settings() {
    static AdsSettings settings;
    return settings;
}

Event<const ImpressionData*>& AdsService::ImpressionDataReady() {
    static Event<const ImpressionData*> event;
    return event;
}

}  // namespace engine
