#pragma once
/// The ads mediation service: its build settings and its impression-data event. Static; the
/// event is raised on the main thread, between frames, with the impression record or nullptr
/// when the network reported an impression without data.
#include "platform/core/Event.h"
#include "platform/services/AdsSettings.h"
#include "platform/services/ImpressionData.h"

namespace engine {

class AdsService {
public:
    static AdsSettings& Settings();
    static Event<const ImpressionData*>& ImpressionDataReady();
};

}  // namespace engine
