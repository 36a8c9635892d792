/*
 * Routes the engine's messages through one process-wide spdlog logger that is built on first use.
 * The logger's one sink is a distributor, so further sinks can be attached and detached at run
 * time without touching the logger.
 */
#include "platform/core/Log.h"

#include "platform/core/LogSinks.h"

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {

spdlog::level::level_enum ToSpdlog(Level level) {
    switch (level) {
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators, which is then logged as an error.
    return spdlog::level::err;
}

struct Logger {
    // Declared before logger, whose initializer reads it; members are initialized in declaration
    // order.
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = std::make_shared<spdlog::sinks::dist_sink_mt>();
    spdlog::logger logger{"baton", sinks};

    Logger() {
        sinks->add_sink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        logger.set_level(spdlog::level::info);
        logger.flush_on(spdlog::level::err);
    }
};

Logger& TheLogger() {
    static Logger instance;
    return instance;
}

}  // namespace

void Write(Level level, std::string_view message) { TheLogger().logger.log(ToSpdlog(level), message); }

void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) { TheLogger().sinks->add_sink(std::move(sink)); }

void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) { TheLogger().sinks->remove_sink(sink); }

}  // namespace engine::log
