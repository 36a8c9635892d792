#pragma once
// UTC wall-clock time in the stored date form: 100-nanosecond ticks since
// 0001-01-01 00:00:00 UTC (stored as decimal strings). The time source can be
// replaced in tests. Dates computed here are clamped to years 1..9999, so
// arithmetic never overflows. Thread-safe.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Clock {
public:
    using Ticks = std::int64_t;

    static constexpr Ticks kTicksPerSecond = 10'000'000;
    static constexpr Ticks kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr Ticks kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr Ticks kTicksPerDay = 24 * kTicksPerHour;
    /// Ticks at 1970-01-01 00:00:00 UTC.
    static constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000;
    /// The last tick of 9999-12-31, the latest representable date.
    static constexpr Ticks kMaxTicks = 3'155'378'975'999'999'999;

    /// The current UTC time (from the test source when one is set).
    static Ticks UtcNowTicks();
    /// Replaces the time source, e.g. with a lambda reading a test variable.
    static void SetSourceForTests(std::function<Ticks()> source);
    /// Goes back to the system clock.
    static void ResetSource();

    /// Parses a stored tick count: decimal digits only (no sign, space or other
    /// character), not empty, at most kMaxTicks. Anything else gives nullopt.
    static std::optional<Ticks> TryParseTicks(std::string_view text);
    /// The stored form: the decimal digits of `ticks`.
    static std::string ToString(Ticks ticks);

    static Ticks FromUnixSeconds(std::int64_t seconds);
    /// Whole seconds since the Unix epoch, rounded down.
    static std::int64_t ToUnixSeconds(Ticks ticks);

    static Ticks AddSeconds(Ticks ticks, double seconds);
    static Ticks AddMinutes(Ticks ticks, double minutes);
    static Ticks AddHours(Ticks ticks, double hours);
    static Ticks AddDays(Ticks ticks, double days);
    /// Midnight UTC of the day holding `ticks`.
    static Ticks StartOfDay(Ticks ticks);
    /// A tick interval in seconds (negative when `ticks` is negative).
    static double ToSeconds(Ticks ticks);
};

}  // namespace engine
