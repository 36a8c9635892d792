/*
 * Checks Clock's tick values: parsing them from text, converting to and from Unix seconds, date
 * arithmetic, and swapping the time source. A tick is 100 ns, counted from the start of year 1,
 * and results are held between 0 and kMaxTicks. The time source is shared by the whole process, so
 * the test that replaces it has to put it back.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

TEST(Clock, TryParseTicksAcceptsOnlyDecimalDigits) {
    const struct {
        const char* text;
        std::optional<Clock::Ticks> ticks;
    } cases[] = {
        {"0", 0},
        {"637500000000000000", 637500000000000000},
        {"0000123", 123},
        {"3155378975999999999", Clock::kMaxTicks},
        {"3155378976000000000", std::nullopt},   // past year 9999
        {"99999999999999999999", std::nullopt},  // overflows 64 bits
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Clock::TryParseTicks(c.text), c.ticks) << '"' << c.text << '"';
    }
    // The length 4 is passed explicitly so that the zero byte is part of the string. Built from
    // the bare literal it would end at "12" and parse as a valid number.
    EXPECT_EQ(Clock::TryParseTicks(std::string("12\0"
                                               "3",
                                               4)),
              std::nullopt);
}

TEST(Clock, UnixConversionsAndArithmetic) {
    EXPECT_EQ(Clock::FromUnixSeconds(0), 621355968000000000);
    // 2020-01-01 00:00:00 UTC
    EXPECT_EQ(Clock::FromUnixSeconds(1577836800), 637134336000000000);
    // 9,999,999 is one tick short of a second, so the result must stay on the same second.
    EXPECT_EQ(Clock::ToUnixSeconds(637134336000000000 + 9'999'999), 1577836800);
    EXPECT_EQ(Clock::ToUnixSeconds(Clock::kUnixEpochTicks - 1), -1);  // rounds down, not towards zero

    const Clock::Ticks t = 637134336000000000;
    EXPECT_EQ(Clock::AddDays(t, 1), t + Clock::kTicksPerDay);
    EXPECT_EQ(Clock::AddHours(t, -2), t - 2 * Clock::kTicksPerHour);
    EXPECT_EQ(Clock::AddSeconds(t, 0.5), t + Clock::kTicksPerSecond / 2);
    EXPECT_EQ(Clock::StartOfDay(t + 5 * Clock::kTicksPerHour), t);
    // Arithmetic past either end stops at the limit instead of wrapping or leaving the range.
    EXPECT_EQ(Clock::AddDays(Clock::kMaxTicks, 10), Clock::kMaxTicks);
    EXPECT_EQ(Clock::AddDays(0, -10), 0);
}

TEST(Clock, TestSourceReplacesTheSystemClock) {
    const auto before = Clock::UtcNowTicks();
    EXPECT_GT(before, Clock::FromUnixSeconds(1700000000));
    Clock::Ticks fake = 42;
    // The lambda refers to the local `fake`, so ResetSource must run before this test returns.
    Clock::SetSourceForTests([&] { return fake; });
    EXPECT_EQ(Clock::UtcNowTicks(), 42);
    fake = 43;
    EXPECT_EQ(Clock::UtcNowTicks(), 43);
    Clock::ResetSource();
    EXPECT_GE(Clock::UtcNowTicks(), before);
}

}  // namespace
}  // namespace engine
