#pragma once
/// An analytics sink that keeps every event in memory, for tests and tools that inspect what
/// the game reported.
#include <string>
#include <vector>

#include "platform/services/AnalyticsEvent.h"

namespace engine {

class MemoryAnalyticsSink : public AnalyticsSink {
public:
    void Write(const AnalyticsEvent& event) override { events_.push_back(event); }

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    /// The event names, in order.
    std::vector<std::string> Names() const;
    void Clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
