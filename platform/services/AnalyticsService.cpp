/*
 * Stamps an event with the current UTC time and passes it to the installed sink or, when there is
 * none, to a JSON-lines sink built for that one event.
 */
#include "platform/services/AnalyticsService.h"

#include "platform/core/DataDir.h"
#include "platform/services/JsonLinesAnalyticsSink.h"

namespace engine {
namespace {

std::shared_ptr<AnalyticsSink>& CustomSink() {
    static std::shared_ptr<AnalyticsSink> sink;
    return sink;
}

}  // namespace

void AnalyticsService::LogEvent(std::string_view name) { LogEvent(name, {}); }

void AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    AnalyticsEvent event{std::string(name), std::move(parameters), Clock::UtcNowTicks()};
    // The local shared_ptr keeps the sink alive through Write, even if that call replaces or
    // resets the installed one.
    if (auto sink = CustomSink()) {
        sink->Write(event);
        return;
    }
    JsonLinesAnalyticsSink(DataDir() / kFileName).Write(event);
}

void AnalyticsService::SetSink(std::shared_ptr<AnalyticsSink> sink) { CustomSink() = std::move(sink); }

void AnalyticsService::ResetSink() { CustomSink().reset(); }

}  // namespace engine
