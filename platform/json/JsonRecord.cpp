#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <charconv>

namespace engine::json {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

/// Length of the valid UTF-8 sequence starting at `s` (0 when it is not one).
std::size_t Utf8Length(std::string_view s) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < s.size() && byte(i) >= low && byte(i) <= high;
    };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// A character written as it is inside a JSON string.
bool IsPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

template <class Number>
void AppendNumber(std::string& out, Number value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

/// A float in its shortest round-trip form: plain digits for magnitudes from 1e-4 up to 1e15,
/// an exponent otherwise; marked as a float (".0") when it would read as an integer.
template <class Real>
void AppendReal(std::string& out, Real value) {
    if (!std::isfinite(value)) {
        out += "0.0";
        return;
    }
    Real magnitude = std::abs(value);
    bool plain = magnitude == 0 || (magnitude >= Real(1e-4) && magnitude < Real(1e15));
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

/// Largest exponent size that matters: far beyond any double, far below overflow of a sum.
constexpr long long kExponentLimit = 1'000'000'000;

/// The exponent part of a number token ("-400" of "1e-400"), clamped to +-kExponentLimit.
long long DecimalExponent(std::string_view digits) {
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    long long exponent = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    if (result.ec != std::errc() || exponent > kExponentLimit) exponent = kExponentLimit;
    return negative ? -exponent : exponent;
}

/// Whether a number token (already checked against the grammar) is below 1 in magnitude. A
/// token beyond the double range is then a value too small to hold, which reads as zero:
/// any JSON number is accepted, and the nearest double of such a number is zero.
bool BelowOne(std::string_view token) {
    std::size_t e = token.find_first_of("eE");
    std::string_view mantissa = token.substr(0, e);
    std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;
    std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    // Power of ten of the first significant digit: 0 for "5", 2 for "500", -3 for "0.005".
    long long magnitude = first < point ? static_cast<long long>(point - first) - 1
                                        : -static_cast<long long>(first - point);
    if (e == std::string_view::npos) return magnitude < 0;
    return magnitude + DecimalExponent(token.substr(e + 1)) < 0;
}

}  // namespace

// --- TextOut ---

void TextOut::Open(char bracket) {
    text_ += bracket;
    ++depth_;
}

void TextOut::Close(char bracket, bool empty) {
    --depth_;
    if (!empty && indent_ >= 0) {
        text_ += '\n';
        text_.append(static_cast<std::size_t>(depth_ * indent_), ' ');
    }
    text_ += bracket;
}

void TextOut::Separator(bool first) {
    if (!first) text_ += ',';
    if (indent_ < 0) return;
    text_ += '\n';
    text_.append(static_cast<std::size_t>(depth_ * indent_), ' ');
}

void TextOut::String(std::string_view value) {
    text_ += '"';
    for (std::size_t i = 0; i < value.size();) {
        // Plain characters go in whole runs.
        std::size_t run = i;
        while (run < value.size() && IsPlain(static_cast<unsigned char>(value[run]))) ++run;
        text_.append(value.substr(i, run - i));
        i = run;
        if (i == value.size()) break;
        auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x80) {
            std::size_t length = Utf8Length(value.substr(i));
            if (length == 0) {
                text_ += kReplacementCharacter;
                ++i;
            } else {
                text_.append(value.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': text_ += "\\\""; break;
            case '\\': text_ += "\\\\"; break;
            case '\b': text_ += "\\b"; break;
            case '\f': text_ += "\\f"; break;
            case '\n': text_ += "\\n"; break;
            case '\r': text_ += "\\r"; break;
            case '\t': text_ += "\\t"; break;
            default:
                if (c < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    text_ += "\\u00";
                    text_ += kHex[c >> 4];
                    text_ += kHex[c & 0xF];
                } else {
                    text_ += static_cast<char>(c);
                }
        }
        ++i;
    }
    text_ += '"';
}

void TextOut::Integer(std::int64_t value) { AppendNumber(text_, value); }

void TextOut::Unsigned(std::uint64_t value) { AppendNumber(text_, value); }

void TextOut::Float(float value) { AppendReal(text_, value); }

void TextOut::Double(double value) { AppendReal(text_, value); }

// --- TextIn ---

char TextIn::Peek() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
}

bool TextIn::Consume(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
}

void TextIn::Expect(char c) {
    if (!Consume(c)) Fail(std::string("expected '") + c + "'");
}

bool TextIn::ConsumeNull() {
    if (Peek() != 'n') return false;
    if (text_.substr(pos_, 4) != "null") Fail("expected null");
    pos_ += 4;
    return true;
}

bool TextIn::ReadBool() {
    Peek();
    for (std::string_view word : {"true", "false"}) {
        if (text_.substr(pos_, word.size()) == word) {
            pos_ += word.size();
            return word[0] == 't';
        }
    }
    Fail("expected true or false");
}

std::string_view TextIn::ReadString(std::string& scratch) {
    Expect('"');
    std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\\' &&
           static_cast<unsigned char>(text_[pos_]) >= 0x20)
        ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '"') {
        ++pos_;
        return text_.substr(start, pos_ - 1 - start);
    }
    // Escapes (or an error) ahead: decode into the scratch string.
    scratch.assign(text_.substr(start, pos_ - start));
    auto hex4 = [&]() -> std::uint32_t {
        std::uint32_t code = 0;
        auto end = text_.data() + std::min(pos_ + 4, text_.size());
        auto result = std::from_chars(text_.data() + pos_, end, code, 16);
        if (result.ec != std::errc() || result.ptr != text_.data() + pos_ + 4) Fail("bad \\u escape");
        pos_ += 4;
        return code;
    };
    while (true) {
        if (pos_ >= text_.size()) Fail("unterminated string");
        char c = text_[pos_++];
        if (c == '"') return scratch;
        if (static_cast<unsigned char>(c) < 0x20) Fail("control character in string");
        if (c != '\\') {
            scratch += c;
            continue;
        }
        if (pos_ >= text_.size()) Fail("unterminated string");
        char escape = text_[pos_++];
        switch (escape) {
            case '"': case '\\': case '/': scratch += escape; break;
            case 'b': scratch += '\b'; break;
            case 'f': scratch += '\f'; break;
            case 'n': scratch += '\n'; break;
            case 'r': scratch += '\r'; break;
            case 't': scratch += '\t'; break;
            case 'u': {
                std::uint32_t code = hex4();
                if (code >= 0xDC00 && code <= 0xDFFF) Fail("lone low surrogate");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (text_.substr(pos_, 2) != "\\u") Fail("lone high surrogate");
                    pos_ += 2;
                    std::uint32_t low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) Fail("bad surrogate pair");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(scratch, code);
                break;
            }
            default: Fail("bad escape");
        }
    }
}

std::string_view TextIn::ReadNumber() {
    Peek();
    std::size_t start = pos_;
    auto digits = [&] {
        std::size_t from = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        return pos_ > from;
    };
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '0')
        ++pos_;
    else if (!digits())
        Fail("bad number");
    if (pos_ < text_.size() && text_[pos_] == '.') {
        ++pos_;
        if (!digits()) Fail("bad number");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (!digits()) Fail("bad number");
    }
    return text_.substr(start, pos_ - start);
}

void TextIn::SkipValue() {
    std::string scratch;
    switch (Peek()) {
        case '{':
            ReadObject(*this, "", [this](std::string_view) { SkipValue(); });
            return;
        case '[':
            Expect('[');
            Enter();
            if (!Consume(']')) {
                do SkipValue();
                while (Consume(','));
                Expect(']');
            }
            Leave();
            return;
        case '"': ReadString(scratch); return;
        case 't': case 'f': ReadBool(); return;
        case 'n': ConsumeNull(); return;
        default: ReadNumber();
    }
}

void TextIn::ExpectEnd() {
    if (Peek() != '\0' || pos_ < text_.size()) Fail("unexpected text after the value");
}

const char* TextIn::KindAhead() {
    switch (Peek()) {
        case '{': return "object";
        case '[': return "array";
        case '"': return "string";
        case 't': case 'f': return "boolean";
        case 'n': return "null";
        case '\0': return "end of text";
        default: return (IsDigit(text_[pos_]) || text_[pos_] == '-') ? "number" : "invalid text";
    }
}

void TextIn::Enter() {
    if (++depth_ > kMaxDepth) Fail("nested too deeply");
}

void TextIn::WrongType(std::string_view key, std::string_view expected) {
    std::string_view found = KindAhead();
    if (found == "end of text" || found == "invalid text") Fail("unexpected " + std::string(found));
    ThrowType(key, expected, found);
}

void TextIn::Fail(std::string_view message) const {
    throw JsonError("JSON syntax: " + std::string(message) + " at offset " + std::to_string(pos_));
}

// --- Numbers ---

void ThrowType(std::string_view key, std::string_view expected, std::string_view found) {
    throw JsonError("JSON key \"" + std::string(key) + "\": expected " + std::string(expected) + ", found " +
                    std::string(found));
}

std::int64_t ParseInteger(std::string_view token, std::string_view key) {
    if (token.find_first_of(".eE") == std::string_view::npos) {
        std::int64_t value = 0;
        auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec != std::errc()) ThrowType(key, "integer in range", "number");
        return value;
    }
    double real = ParseDouble(token, key);
    if (std::trunc(real) != real) ThrowType(key, "integer", "number");
    if (std::abs(real) >= 9.2e18) ThrowType(key, "integer in range", "number");
    return static_cast<std::int64_t>(real);
}

double ParseDouble(std::string_view token, std::string_view key) {
    double value = 0;
    auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec == std::errc::result_out_of_range && BelowOne(token)) return token.front() == '-' ? -0.0 : 0.0;
    if (result.ec != std::errc()) ThrowType(key, "number in range", "number");
    return value;
}

}  // namespace engine::json
