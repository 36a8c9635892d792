#pragma once
/// One analytics event as the analytics service records it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Clock.h"

namespace engine {

/// A named event parameter: a string, a double or a 64-bit integer.
struct AnalyticsParameter {
    using Value = std::variant<std::string, double, std::int64_t>;
    std::string name;
    Value value;

    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    /// In the order they were given.
    std::vector<AnalyticsParameter> parameters;
    /// When the event was logged, UTC ticks (Clock).
    Clock::Ticks utcTicks = 0;
};

/// Delivering an event failed (the sink could not write it).
class AnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where the analytics service delivers events. Implementations raise AnalyticsError when an
/// event cannot be delivered. Main thread only.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const AnalyticsEvent& event) = 0;
};

}  // namespace engine
