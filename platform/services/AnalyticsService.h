#pragma once
/// The analytics service: named events with optional ordered parameters, stamped with the UTC
/// time and handed to a sink. By default the sink appends JSON lines to `analytics.jsonl` in the
/// data folder (DataDir, looked up per event so a changed data folder takes effect at once);
/// tests install a MemoryAnalyticsSink. Errors of the sink reach the caller as AnalyticsError.
/// Static; main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsEvent.h"

namespace engine {

class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters);

    /// Sends events to `sink` from now on (shared, so a test can keep reading it).
    static void SetSink(std::shared_ptr<AnalyticsSink> sink);
    /// Back to the JSON-lines file in the data folder.
    static void ResetSink();
};

}  // namespace engine
