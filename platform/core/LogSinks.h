#pragma once
// Engine-internal: attaching extra spdlog sinks to the engine's log (used by
// LogCapture). Game code logs through Log.h only.

#include <spdlog/sinks/sink.h>

#include <memory>

namespace engine::log {

/// Adds a sink that receives every later message. Thread-safe.
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
/// Removes a sink added with AddSink. Thread-safe.
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);

}  // namespace engine::log
