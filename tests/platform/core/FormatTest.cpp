/*
 * Pins down the exact text of the number formats with tables of values and expected strings.
 * Several patterns drop zeros that carry no information, so a zero can come out as an empty string
 * or a bare "%". Rounding goes half away from zero, after the value has been read at 15
 * significant digits for a double or 7 for a float.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace engine::format {
namespace {

// One formatted value per row of a table of {value, text} cases.
template <typename Case, std::size_t N, typename Format>
void ExpectEach(const Case (&cases)[N], Format format) {
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.value), c.text) << c.value;
    }
}

struct DoubleCase {
    double value;
    const char* text;
};

// Two expected texts per value, so these rows are checked by their own loop; ExpectEach needs a
// single `text` field.
struct IntCase {
    std::int64_t value;
    const char* grouped;
    const char* dotGrouped;
};

TEST(Format, WholeNumberPatterns) {
    // Zero gives empty text in both columns, and the second column has no separators. The smallest
    // 64-bit value is included because negating it overflows.
    const IntCase cases[] = {
        {0, "", ""},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1,000", "1000"},
        {12000, "12,000", "12000"},
        {1234567, "1,234,567", "1234567"},
        {-1500, "-1,500", "-1500"},
        {100000, "100,000", "100000"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808", "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Grouped(c.value), c.grouped) << c.value;
        EXPECT_EQ(DotGrouped(c.value), c.dotGrouped) << c.value;
    }
}

TEST(Format, PercentRoundsHalfAwayFromZeroWithoutLeadingZeros) {
    const DoubleCase cases[] = {
        {0.0, "%"},
        {0.4, "%"},
        {0.5, "1%"},
        {2.5, "3%"},
        {45.5, "46%"},
        {99.4, "99%"},
        {100.0, "100%"},
        {-0.4, "%"},
        {-2.5, "-3%"},
        {28.4999, "28%"},
        {28.499999999999996, "29%"},  // reads as 28.5000000000000 at 15 significant digits
    };
    // The lambda fixes the argument type to double, as a float is rounded at fewer digits.
    ExpectEach(cases, [](double v) { return Percent(v); });
    EXPECT_EQ(Percent(50), "50%");
    // A float is read at 7 significant digits: 28.4999995f reads as 28.50000.
    EXPECT_EQ(Percent(28.4999995f), "29%");
}

TEST(Format, TwoDecimals) {
    // A zero before the point and zeros at the end are dropped: 0.5 is ".5" and 3.0 is "3". 0.004
    // rounds to nothing and leaves an empty string.
    const DoubleCase cases[] = {
        {0.0, ""},       {3.0, "3"},  {0.5, ".5"},      {12.345, "12.35"},  {12.344, "12.34"},
        {1.005, "1.01"},  // 15 significant digits give 1.00500000000000, which rounds up
        {99.999, "100"}, {0.004, ""}, {-1.25, "-1.25"}, {1234.5, "1234.5"}, {150.0, "150"},
    };
    ExpectEach(cases, [](double v) { return TwoDecimals(v); });
}

TEST(Format, ThreeDigitsFixed0FractionAndMultiplier) {
    EXPECT_EQ(ThreeDigits(0), "000");
    EXPECT_EQ(ThreeDigits(7), "007");
    EXPECT_EQ(ThreeDigits(1234), "1234");
    // The minus sign does not count towards the three digits.
    EXPECT_EQ(ThreeDigits(-7), "-007");

    EXPECT_EQ(Fixed0(1.0 * 100), "100");
    EXPECT_EQ(Fixed0(0.5 * 100), "50");
    EXPECT_EQ(Fixed0(0.0), "0");
    EXPECT_EQ(Fixed0(2.5), "3");
    // A negative value that rounds to zero loses its sign.
    EXPECT_EQ(Fixed0(-0.4), "0");
    EXPECT_EQ(Fixed0(1.0049999), "1");

    EXPECT_EQ(Fraction(3, 10), "3/10");
    // The two numbers are printed as they are and not divided, so a zero denominator is fine.
    EXPECT_EQ(Fraction(-1, 0), "-1/0");

    // Plain notation covers 0.0001 and 1234567; beyond that, 1e-5 and 1e7 switch to an exponent of
    // at least two digits.
    const struct {
        float value;
        const char* text;
    } multipliers[] = {
        {8.0f, "X8"},         {1.0f, "X1"},     {1.5f, "X1.5"},           {2.0f, "X2"},
        {0.1f, "X0.1"},       {0.0f, "X0"},     {-2.25f, "X-2.25"},       {1e-5f, "X1E-05"},
        {0.0001f, "X0.0001"}, {1e7f, "X1E+07"}, {1234567.0f, "X1234567"}, {1.1f, "X1.1"},
    };
    ExpectEach(multipliers, Multiplier);
}

}  // namespace
}  // namespace engine::format
