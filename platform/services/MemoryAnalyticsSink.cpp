/*
 * Lists the names of the recorded events in the order the sink holds them.
 */
#include "platform/services/MemoryAnalyticsSink.h"

namespace engine {

std::vector<std::string> MemoryAnalyticsSink::Names() const {
    std::vector<std::string> names;
    names.reserve(events_.size());
    for (const auto& event : events_) names.push_back(event.name);
    return names;
}

}  // namespace engine
