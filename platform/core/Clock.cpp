/*
 * Reads and computes times as 100 ns tick counts. The current time comes from a replaceable source
 * behind a mutex, or from the system clock when none is set. The Add functions all go through
 * AddSeconds, which, like FromUnixSeconds, computes in long double and lets Clamp bring the result
 * into range.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

struct Source {
    std::mutex mutex;
    std::function<Clock::Ticks()> function;
};

Source& TheSource() {
    static Source source;
    return source;
}

Clock::Ticks SystemNow() {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return Clock::kUnixEpochTicks + since / 100;
}

Clock::Ticks Clamp(long double ticks) {
    // Clamped before the cast, because converting an out-of-range floating value to an integer is
    // undefined.
    return static_cast<Clock::Ticks>(std::clamp<long double>(std::round(ticks), 0, Clock::kMaxTicks));
}

}  // namespace

Clock::Ticks Clock::UtcNowTicks() {
    std::function<Ticks()> function;
    {
        auto& source = TheSource();
        std::lock_guard lock(source.mutex);
        // Copied under the lock but called after its release, so a source may itself replace the
        // source without deadlocking.
        function = source.function;
    }
    return function ? function() : SystemNow();
}

void Clock::SetSourceForTests(std::function<Ticks()> source) {
    auto& s = TheSource();
    std::lock_guard lock(s.mutex);
    s.function = std::move(source);
}

void Clock::ResetSource() { SetSourceForTests(nullptr); }

std::optional<Clock::Ticks> Clock::TryParseTicks(std::string_view text) {
    // The digit check is needed because from_chars alone would accept "-5".
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    Ticks value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > kMaxTicks) {
        return std::nullopt;
    }
    return value;
}

std::string Clock::ToString(Ticks ticks) { return std::to_string(ticks); }

Clock::Ticks Clock::FromUnixSeconds(std::int64_t seconds) {
    return Clamp(static_cast<long double>(kUnixEpochTicks) + static_cast<long double>(seconds) * kTicksPerSecond);
}

std::int64_t Clock::ToUnixSeconds(Ticks ticks) {
    const Ticks since = ticks - kUnixEpochTicks;
    const Ticks whole = since / kTicksPerSecond;
    // Division truncates towards zero, so times before 1970 need a step down: one tick before the
    // epoch gives whole 0, remainder -1, result -1.
    return (since % kTicksPerSecond < 0) ? whole - 1 : whole;
}

Clock::Ticks Clock::AddSeconds(Ticks ticks, double seconds) {
    return Clamp(static_cast<long double>(ticks) + static_cast<long double>(seconds) * kTicksPerSecond);
}

Clock::Ticks Clock::AddMinutes(Ticks ticks, double minutes) { return AddSeconds(ticks, minutes * 60.0); }

Clock::Ticks Clock::AddHours(Ticks ticks, double hours) { return AddSeconds(ticks, hours * 3600.0); }

Clock::Ticks Clock::AddDays(Ticks ticks, double days) { return AddSeconds(ticks, days * 86400.0); }

// Tick zero is a midnight, so day starts are exact multiples of kTicksPerDay.
Clock::Ticks Clock::StartOfDay(Ticks ticks) { return ticks - ticks % kTicksPerDay; }

double Clock::ToSeconds(Ticks ticks) { return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond); }

}  // namespace engine
