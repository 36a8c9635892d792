#pragma once
// Engine-internal: running game callbacks safely. A callback that throws is
// logged and ends there. While any callback runs (or the loop is inside a
// frame) destroyed objects are only marked dead and their memory is freed
// later, so code on the call stack never touches freed memory.

#include "platform/core/Log.h"

#include <exception>
#include <string_view>

namespace engine::detail {

/// Counts the callbacks and frames in progress.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    /// True while any BusyScope is alive.
    static bool Busy();
};

/// Runs `call`; an exception is logged as "<what> of <who> failed: <reason>".
template <typename F>
void Guarded(std::string_view what, std::string_view who, F&& call) {
    BusyScope busy;
    try {
        call();
    } catch (const std::exception& e) {
        log::Error("{} of {} failed: {}", what, who, e.what());
    } catch (...) {
        log::Error("{} of {} failed with an unknown exception", what, who);
    }
}

}  // namespace engine::detail
