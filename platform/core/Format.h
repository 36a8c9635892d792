#pragma once
// The number formats of the user interface, with the exact results of the
// designer patterns they stand for (invariant culture: ',' groups thousands,
// '.' is the decimal point). '#' placeholders print a digit only when it is
// significant, so zero prints nothing. Rounding is half away from zero on the
// value read at 15 significant digits (7 for a float), as the patterns do.
// A negative value that rounds to zero prints without a minus sign.

#include <concepts>
#include <cstdint>
#include <string>

namespace engine::format {

/// "{0:###,###,###,###,###}": 1234567 -> "1,234,567", -1500 -> "-1,500", 0 -> "".
std::string Grouped(std::int64_t value);
/// "###.###.###.###.###": the first '.' is the decimal point and the others are
/// ignored, so a whole number prints as plain digits: 1234567 -> "1234567", 0 -> "".
std::string DotGrouped(std::int64_t value);
/// "{0:###}%": rounded to a whole number: 45.5 -> "46%", 0 -> "%".
std::string Percent(double value);
std::string Percent(float value);
/// "000": at least three digits: 7 -> "007", 1234 -> "1234", -7 -> "-007".
std::string ThreeDigits(int value);
/// "##.##": up to two decimals, no leading or trailing zeros: 12.345 -> "12.35",
/// 0.5 -> ".5", 3.0 -> "3", 0 -> "".
std::string TwoDecimals(double value);
std::string TwoDecimals(float value);
/// "{0:F0}": the exact value rounded to a whole number: 49.5 -> "50", 0 -> "0".
std::string Fixed0(double value);
/// "X{0}" with the float in its shortest round-trip form: 1.5 -> "X1.5", 2 -> "X2",
/// 1e-05 -> "X1E-05" (exponent form below 0.0001 and from 10^7 on).
std::string Multiplier(float value);
/// "{0}/{1}": 3, 10 -> "3/10".
std::string Fraction(std::int64_t numerator, std::int64_t denominator);

/// Whole numbers go through the double form.
template <std::integral T>
std::string Percent(T value) {
    return Percent(static_cast<double>(value));
}

template <std::integral T>
std::string TwoDecimals(T value) {
    return TwoDecimals(static_cast<double>(value));
}

}  // namespace engine::format
