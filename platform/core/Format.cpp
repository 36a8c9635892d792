/*
 * Turns numbers into display text by working on decimal digit strings. Most formatters convert
 * their input to a Decimal, round it there if needed, split it into whole and fraction digits
 * around the point, and then add sign, point or separators. Steps that can leave trailing zeros
 * end in Trimmed, so zero always shows as empty digits, which the sign and zero checks depend on.
 * Fixed0, ThreeDigits and Fraction format directly.
 */
#include "platform/core/Format.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine::format {
namespace {

// A decimal number as the patterns see it: value = 0.digits x 10^scale, with
// no leading or trailing zeros in `digits` (empty for zero).
struct Decimal {
    // For example, 1250 is digits "125" with scale 4, and 0.05 is digits "5" with scale -1.
    bool negative = false;
    std::string digits;
    int scale = 0;
};

Decimal Trimmed(Decimal number) {
    const auto last = number.digits.find_last_not_of('0');
    number.digits.erase(last == std::string::npos ? 0 : last + 1);
    if (number.digits.empty()) {
        number.scale = 0;
    }
    return number;
}

Decimal FromInteger(std::int64_t value) {
    Decimal number;
    number.negative = value < 0;
    // Through unsigned so the most negative value has a magnitude too.
    const std::uint64_t magnitude = number.negative ? 0 - static_cast<std::uint64_t>(value) : value;
    number.digits = magnitude == 0 ? "" : std::to_string(magnitude);
    // Counted before trimming, so the place value survives: 1200 becomes digits "12" with scale 4.
    number.scale = static_cast<int>(number.digits.size());
    return Trimmed(number);
}

// Reads "d.ddde+XX" (the magnitude in scientific notation).
Decimal FromScientific(std::string_view text, bool negative) {
    const auto e = text.find('e');
    Decimal number;
    number.negative = negative;
    number.digits = std::string(text.substr(0, e));
    std::erase(number.digits, '.');
    // Plus one because the point moves in front of the first digit: "1.25e+03" becomes 0.125 x
    // 10^4.
    number.scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    return Trimmed(number);
}

// The value read at `precision` significant digits (correctly rounded).
Decimal FromFloating(double value, int precision) {
    // NaN and the infinities are treated as zero from here on.
    if (!std::isfinite(value) || value == 0.0) {
        return Decimal{};
    }
    // The format counts digits after the point, hence precision - 1. Reading at limited precision
    // first hides binary error: 1.005 is stored slightly low, but at 15 digits it reads as 1.005
    // and rounds to 1.01 at two decimals.
    return FromScientific(fmt::format("{:.{}e}", std::fabs(value), precision - 1), value < 0);
}

// Rounds half away from zero to `decimals` digits after the point.
Decimal Rounded(Decimal number, int decimals) {
    // The number of leading digits that survive; the digit at this index decides the rounding.
    const int keep = number.scale + decimals;
    if (keep >= static_cast<int>(number.digits.size())) {
        return number;
    }
    // The value is below a tenth of the last kept place, so it rounds to zero.
    if (keep < 0) {
        return Decimal{};
    }
    const bool up = number.digits[keep] >= '5';
    number.digits.erase(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && number.digits[i] == '9'; --i) {
            number.digits[i] = '0';
        }
        // No digit could absorb the carry: 9.996 at two decimals keeps "999", which turns into
        // "1000" with scale 2, that is 10. With nothing kept, 0.005 becomes 0.01 the same way.
        if (i < 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.scale;
        } else {
            ++number.digits[i];
        }
    }
    return Trimmed(number);
}

std::string IntegerDigits(const Decimal& number) {
    // Values below one have no whole part, so TwoDecimals writes 0.5 as ".5".
    if (number.scale <= 0) {
        return "";
    }
    auto digits = number.digits.substr(0, number.scale);
    // Puts back the zeros that trimming removed: "12" with scale 4 gives "1200".
    digits.append(number.scale - digits.size(), '0');
    return digits;
}

std::string FractionDigits(const Decimal& number) {
    if (number.scale >= static_cast<int>(number.digits.size())) {
        return "";
    }
    if (number.scale >= 0) {
        return number.digits.substr(number.scale);
    }
    // A negative scale counts the zeros after the point: 0.05 gives "05".
    return std::string(-number.scale, '0') + number.digits;
}

std::string WithSign(const Decimal& number, std::string text) {
    // A negative value that rounded to zero gets no sign.
    if (number.negative && !number.digits.empty()) {
        text.insert(text.begin(), '-');
    }
    return text;
}

// "whole.fraction", or just "whole" without a fraction.
std::string WithPoint(std::string whole, const std::string& fraction) {
    if (!fraction.empty()) {
        whole += '.';
        whole += fraction;
    }
    return whole;
}

std::string WithThousands(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes wherever the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

// "###" style: the whole part only, nothing for zero.
std::string Whole(const Decimal& number) {
    const auto rounded = Rounded(number, 0);
    return WithSign(rounded, IntegerDigits(rounded));
}

std::string TwoDecimalsOf(const Decimal& number) {
    const auto rounded = Rounded(number, 2);
    return WithSign(rounded, WithPoint(IntegerDigits(rounded), FractionDigits(rounded)));
}

// Shortest round-trip digits of a float.
Decimal Shortest(float value) {
    if (value == 0.0f) {
        return Decimal{};
    }
    char buffer[32];
    // fabs keeps the float type here, so 0.1f yields the single digit 1 and not the longer digits
    // of its double value.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    return FromScientific(std::string_view(buffer, result.ptr - buffer), value < 0);
}

std::string GeneralForm(const Decimal& number) {
    constexpr int kMaxPositionalDigits = 7;
    if (number.digits.empty()) {
        return "0";
    }
    // Positional form covers 0.0001 (scale -3) up to seven whole digits; beyond that, 10000000
    // gives "1E+07" and 0.00001 gives "1E-05".
    if (number.scale > kMaxPositionalDigits || number.scale < -3) {
        const int exponent = number.scale - 1;
        const auto mantissa = WithPoint(number.digits.substr(0, 1), number.digits.substr(1));
        return WithSign(number, fmt::format("{}E{}{:02}", mantissa, exponent < 0 ? '-' : '+', std::abs(exponent)));
    }
    const auto whole = IntegerDigits(number);
    return WithSign(number, WithPoint(whole.empty() ? "0" : whole, FractionDigits(number)));
}

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;

}  // namespace

std::string Grouped(std::int64_t value) {
    const auto number = FromInteger(value);
    return WithSign(number, WithThousands(IntegerDigits(number)));
}

std::string DotGrouped(std::int64_t value) { return Whole(FromInteger(value)); }

// The value is already in percent and is not multiplied: 42.5 gives "43%".
std::string Percent(double value) { return Whole(FromFloating(value, kDoubleDigits)) + "%"; }

std::string Percent(float value) { return Whole(FromFloating(value, kFloatDigits)) + "%"; }

std::string ThreeDigits(int value) {
    // Widened before taking the magnitude, because the lowest int has no positive counterpart.
    const auto magnitude = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(value)));
    return fmt::format("{}{:03}", value < 0 ? "-" : "", magnitude);
}

std::string TwoDecimals(double value) { return TwoDecimalsOf(FromFloating(value, kDoubleDigits)); }

std::string TwoDecimals(float value) { return TwoDecimalsOf(FromFloating(value, kFloatDigits)); }

std::string Fixed0(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    }
    const double rounded = std::round(value);  // std::round is half away from zero
    // Replaces negative zero, so -0.3 prints "0" and not "-0".
    return fmt::format("{:.0f}", rounded == 0.0 ? 0.0 : rounded);
}

std::string Multiplier(float value) {
    if (std::isnan(value)) {
        return "XNaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "X-Infinity" : "XInfinity";
    }
    return fmt::format("X{}", GeneralForm(Shortest(value)));
}

std::string Fraction(std::int64_t numerator, std::int64_t denominator) {
    return fmt::format("{}/{}", numerator, denominator);
}

}  // namespace engine::format
