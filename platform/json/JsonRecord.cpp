#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <charconv>

// RAPIDJSON_SSE2 stays undefined: RapidJSON 1.1's SSE2 scan of strings lets the control
// characters 0x1A-0x1F through (it compares against 0x19), which JSON forbids unescaped.
#include <rapidjson/reader.h>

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// A character written as it is inside a JSON string.
bool IsPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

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
    long long magnitude =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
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
        // clang-format off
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
        // clang-format on
        ++i;
    }
    text_ += '"';
}

void TextOut::Integer(std::int64_t value) { AppendNumber(text_, value); }

void TextOut::Unsigned(std::uint64_t value) { AppendNumber(text_, value); }

void TextOut::Float(float value) { AppendReal(text_, value); }

void TextOut::Double(double value) { AppendReal(text_, value); }

// --- Reading ---

namespace read {

namespace {

/// A \u escape of a lone low surrogate (RapidJSON 1.1 decodes one; this reader refuses it, as it
/// refuses a lone high one). `offset`: in RapidJSON's stream, just past the escape.
struct LoneLowSurrogate {
    std::size_t offset;
};

/// UTF-8 as RapidJSON reads it in place, but refusing a lone low surrogate escape. Bytes of the
/// text are copied as they are, so invalid UTF-8 in a string is kept (and written as U+FFFD).
struct Utf8 : rapidjson::UTF8<char> {
    template <class OutputStream>
    static void Encode(OutputStream& os, unsigned codepoint) {
        if (codepoint >= 0xDC00 && codepoint <= 0xDFFF) {
            // The in-place stream is the one read (RapidJSON also compiles, and never takes, a
            // copying path).
            if constexpr (requires { os.Tell(); }) throw LoneLowSurrogate{os.Tell()};
            throw LoneLowSurrogate{0};
        }
        rapidjson::UTF8<char>::Encode(os, codepoint);
    }
};

using Stream = rapidjson::GenericInsituStringStream<Utf8>;
using Reader = rapidjson::GenericReader<Utf8, Utf8>;
/// In place (strings decoded in a copy of the text, nothing else copied); numbers as their
/// tokens, which the slots convert themselves (exactly, with std::from_chars).
constexpr unsigned kParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;

void SkipNull(const Slot&) {}
void SkipBoolean(const Slot&, bool) {}
void SkipText(const Slot&, std::string_view) {}
Slot SkipOpen(const Slot& slot) { return slot; }
Slot SkipField(const Slot&, std::string_view) { return Skip(); }

constexpr SlotOps kSkipOps{Kind::Any, &SkipNull, &SkipBoolean, &SkipText, &SkipText, &SkipOpen, &SkipField, &SkipNull};

/// What a value of the text is, judged from its first character, for error messages.
enum class Found { Null, Boolean, Number, String, End, Invalid };

const char* FoundName(Found found) {
    switch (found) {
        case Found::Null:
            return "null";
        case Found::Boolean:
            return "boolean";
        case Found::Number:
            return "number";
        case Found::String:
            return "string";
        case Found::End:
            return "end of text";
        case Found::Invalid:
            break;
    }
    return "invalid text";
}

/// Whether a slot of `kind` takes a value that is `found` (objects and arrays aside).
bool Takes(Kind kind, Found found) {
    switch (kind) {
        case Kind::Any:
            return true;
        case Kind::Boolean:
            return found == Found::Boolean;
        case Kind::Integer:
        case Kind::Number:
            return found == Found::Number;
        case Kind::String:
            return found == Found::String;
        default:
            return false;
    }
}

bool IsLowercase(char c) { return c >= 'a' && c <= 'z'; }

/// RapidJSON's SAX handler: puts each value where the slots say, and turns RapidJSON's errors
/// into this reader's messages.
///
/// RapidJSON reads a copy of the text (offsets in it are offsets in the text), from its start
/// or, after a number too big for RapidJSON (see Huge), from a made-up opening of the
/// containers being read, written over text already read; the events of that opening are muted.
class Walk : public rapidjson::BaseReaderHandler<Utf8, Walk> {
public:
    Walk(std::string_view text, const Slot& root) : text_(text), root_(root) { frames_.reserve(16); }

    /// RapidJSON reads `stream`, which starts at offset `start` of the copy; its first `muted`
    /// events are made up.
    void Start(Stream& stream, std::size_t start, unsigned muted) {
        stream_ = &stream;
        start_ = start;
        muted_ = muted;
    }

    // --- Events ---

    bool Null() {
        if (Muted()) return true;
        if (frames_.empty()) ThrowType(root_.key, "object", "null");
        Frame& frame = frames_.back();
        frame.next.ops->null(frame.next);
        ValueDone(frame);
        return true;
    }
    bool Bool(bool value) {
        if (Muted()) return true;
        Frame& frame = Taking(Found::Boolean);
        frame.next.ops->boolean(frame.next, value);
        ValueDone(frame);
        return true;
    }
    bool RawNumber(const char* token, rapidjson::SizeType length, bool) {
        if (Muted()) return true;
        Frame& frame = Taking(Found::Number);
        frame.next.ops->number(frame.next, std::string_view(token, length));
        ValueDone(frame);
        return true;
    }
    bool String(const char* value, rapidjson::SizeType length, bool) {
        if (Muted()) return true;
        Frame& frame = Taking(Found::String);
        frame.next.ops->string(frame.next, std::string_view(value, length));
        ValueDone(frame);
        return true;
    }
    bool Key(const char* name, rapidjson::SizeType length, bool) {
        if (Muted()) return true;
        Frame& frame = frames_.back();
        frame.next = frame.container.ops->field(frame.container, std::string_view(name, length));
        return true;
    }
    bool StartObject() {
        if (Muted()) return true;
        Slot slot = Opening(Kind::Object, "object");
        Slot container = slot.ops->open(slot);
        frames_.push_back(Frame{container, Slot{nullptr, nullptr, {}}});
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        if (Muted()) return true;
        Slot container = frames_.back().container;
        container.ops->close(container);
        Closed();
        return true;
    }
    bool StartArray() {
        if (Muted()) return true;
        Slot slot = Opening(Kind::Array, "array");
        Slot elements = slot.ops->open(slot);
        frames_.push_back(Frame{Slot{nullptr, nullptr, {}}, elements});
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        if (Muted()) return true;
        Closed();
        return true;
    }

    // --- Errors ---

    /// RapidJSON stopped on `code` at `offset` of its stream.
    [[noreturn]] void Fail(rapidjson::ParseErrorCode code, std::size_t offset) const {
        std::size_t at = InText(offset);
        switch (code) {
            case rapidjson::kParseErrorDocumentEmpty:
                Syntax("unexpected end of text", at);
            case rapidjson::kParseErrorDocumentRootNotSingular:
                Syntax("unexpected text after the value", at);
            case rapidjson::kParseErrorObjectMissName:
                Syntax("expected a key", at);
            case rapidjson::kParseErrorObjectMissColon:
                Syntax("expected ':'", at);
            case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
                Syntax("expected '}'", at);
            case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
                Syntax("expected ']'", at);
            case rapidjson::kParseErrorValueInvalid:
                BadValue(at);
            case rapidjson::kParseErrorNumberMissFraction:
            case rapidjson::kParseErrorNumberMissExponent:
                ValueFailed(Found::Number, "bad number", at);
            case rapidjson::kParseErrorStringMissQuotationMark:
                // At a NUL byte: the end of the text, or one inside the string.
                if (at >= text_.size()) StringFailed("unterminated string", at);
                StringFailed("control character in string", at + 1);
            case rapidjson::kParseErrorStringEscapeInvalid:
                // At the backslash of a bad escape, or at a control character.
                if (at >= text_.size() || text_[at] != '\\') StringFailed("control character in string", at + 1);
                if (at + 1 >= text_.size()) StringFailed("unterminated string", text_.size());
                StringFailed("bad escape", at + 2);
            case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
                // At the backslash of the first \u: the bad one, or a high surrogate before it.
                StringFailed("bad \\u escape", at + (IsHex4(at + 2) ? 8 : 2));
            case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
                // At the backslash of a high surrogate not followed by a low one.
                if (text_.substr(at + 6, 2) == "\\u") StringFailed("bad surrogate pair", at + 12);
                StringFailed("lone high surrogate", at + 6);
            default:
                Syntax("unexpected invalid text", at);
        }
    }

    /// A lone low surrogate escape ended at `offset` of RapidJSON's stream.
    [[noreturn]] void LoneLow(std::size_t offset) const { StringFailed("lone low surrogate", InText(offset)); }

    [[noreturn]] void Syntax(std::string_view message, std::size_t at) const {
        throw JsonError("JSON syntax: " + std::string(message) + " at offset " + std::to_string(at));
    }

    /// The offset of the text where RapidJSON stopped, if it did.
    std::size_t Position() const { return InText(stream_->Tell()); }

    // --- Numbers too big for RapidJSON ---
    //
    // RapidJSON stops on a number whose exponent or integer part is beyond the double range, even
    // where the value is zero ("0e400") or back in range ("1<400 digits>e-300"), or is to be
    // skipped. Such a number is read here, and RapidJSON is started again on the rest of the text.

    /// Reads the number starting at `offset` of RapidJSON's stream; returns where it ends.
    std::size_t Huge(std::size_t offset) {
        std::size_t start = InText(offset);
        if (frames_.empty()) ThrowType(root_.key, "object", "number");
        Frame& frame = Taking(Found::Number);
        std::size_t end = NumberEnd(start);
        frame.next.ops->number(frame.next, text_.substr(start, end - start));
        ValueDone(frame);
        return end;
    }

    /// Text that opens the containers being read, as deep as they are, and ends with a value
    /// standing for the one just read; `muted` is set to the number of its events. It is never
    /// longer than the text from the stream's start to the end of that number: the text holds an
    /// opening at least as long for each container (`{"k":` or `[`), and the number is longer
    /// than "0 " (RapidJSON stops only on one of 5 characters or more: "1e309").
    std::string Reopening(unsigned& muted) const {
        std::string text;
        muted = 1;
        for (const Frame& frame : frames_) {
            text += frame.container.ops ? "{\"\":" : "[";
            muted += frame.container.ops ? 2 : 1;
        }
        return text + "0 ";
    }

private:
    /// An object being read (`container` is the record's slot and `next` the slot of the key
    /// just read, or none when a key comes next) or an array (`container` has no ops and `next`
    /// takes each element).
    struct Frame {
        Slot container;
        Slot next;
    };

    bool Muted() {
        if (muted_ == 0) return false;
        --muted_;
        return true;
    }

    std::size_t InText(std::size_t offset) const { return start_ + offset; }

    /// The frame whose next slot takes a scalar value that is `found`, or a type error.
    Frame& Taking(Found found) {
        if (frames_.empty()) ThrowType(root_.key, "object", FoundName(found));
        Frame& frame = frames_.back();
        Kind kind = frame.next.ops->kind;
        if (!Takes(kind, found)) ThrowType(frame.next.key, KindName(kind), FoundName(found));
        return frame;
    }

    /// The slot that takes an object or array (`kind`) starting here, or a type error; fails
    /// when the nesting would be too deep.
    Slot Opening(Kind kind, const char* found) const {
        const Slot& slot = frames_.empty() ? root_ : frames_.back().next;
        if (slot.ops->kind != kind && slot.ops->kind != Kind::Any) ThrowType(slot.key, KindName(slot.ops->kind), found);
        if (frames_.size() >= static_cast<std::size_t>(kMaxDepth)) Syntax("nested too deeply", Position());
        return slot;
    }

    static void ValueDone(Frame& frame) {
        if (frame.container.ops) frame.next.ops = nullptr;
    }

    void Closed() {
        frames_.pop_back();
        if (!frames_.empty()) ValueDone(frames_.back());
    }

    bool KeyComesNext() const { return !frames_.empty() && frames_.back().container.ops && !frames_.back().next.ops; }

    bool IsHex4(std::size_t at) const {
        if (at + 4 > text_.size()) return false;
        return std::all_of(
            text_.begin() + static_cast<std::ptrdiff_t>(at), text_.begin() + static_cast<std::ptrdiff_t>(at + 4),
            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); });
    }

    /// A bad value (RapidJSON's "invalid value") reported at `at`: just past the '-' of a bad
    /// number, at the first wrong letter of a bad true/false/null, at anything else.
    [[noreturn]] void BadValue(std::size_t at) const {
        std::size_t start = at;
        if (start > 0 && text_[start - 1] == '-')
            --start;
        else
            while (start > 0 && IsLowercase(text_[start - 1])) --start;
        char first = start < text_.size() ? text_[start] : '\0';
        switch (first) {
            case 'n':
                ValueFailed(Found::Null, "expected null", start);
            case 't':
            case 'f':
                ValueFailed(Found::Boolean, "expected true or false", start);
            case '-':
                ValueFailed(Found::Number, "bad number", at);
            case '\0':
                ValueFailed(Found::End, "bad number", at);
            default:
                ValueFailed(Found::Invalid, "bad number", at);
        }
    }

    /// A string of the text is bad: a syntax error in a key, else as ValueFailed.
    [[noreturn]] void StringFailed(std::string_view message, std::size_t at) const {
        if (KeyComesNext()) Syntax(message, at);
        ValueFailed(Found::String, message, at);
    }

    /// A value that is `found` is bad (`message`, at `at`). The slot it was for decides: a slot
    /// that would not take such a value at all makes it a type error, as the value's kind is
    /// known before its text is; a slot that skips it or takes it makes it the syntax error.
    [[noreturn]] void ValueFailed(Found found, std::string_view message, std::size_t at) const {
        const Slot& slot = frames_.empty() ? root_ : frames_.back().next;
        Kind kind = frames_.empty() ? Kind::Object : slot.ops->kind;
        if (Takes(kind, found) || (found == Found::Null && !frames_.empty())) Syntax(message, at);
        if (found == Found::End || found == Found::Invalid) Syntax("unexpected " + std::string(FoundName(found)), at);
        ThrowType(slot.key, KindName(kind), FoundName(found));
    }

    /// The end of the number token starting at `start` of the text (RapidJSON has checked it up
    /// to where it stopped); "bad number" when the rest does not follow the grammar either.
    std::size_t NumberEnd(std::size_t start) const {
        std::size_t at = start;
        auto digits = [&] {
            std::size_t from = at;
            while (at < text_.size() && IsDigit(text_[at])) ++at;
            if (at == from) Syntax("bad number", at);
        };
        if (at < text_.size() && text_[at] == '-') ++at;
        if (at < text_.size() && text_[at] == '0')
            ++at;
        else
            digits();
        if (at < text_.size() && text_[at] == '.') {
            ++at;
            digits();
        }
        if (at < text_.size() && (text_[at] == 'e' || text_[at] == 'E')) {
            ++at;
            if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) ++at;
            digits();
        }
        return at;
    }

    std::string_view text_;
    Slot root_;
    std::vector<Frame> frames_;
    Stream* stream_ = nullptr;
    std::size_t start_ = 0;
    unsigned muted_ = 0;
};

}  // namespace

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Boolean:
            return "boolean";
        case Kind::Integer:
            return "integer";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Object:
            return "object";
        case Kind::Array:
            return "array";
        case Kind::Any:
            break;
    }
    return "any value";
}

Slot Skip() { return Slot{&kSkipOps, nullptr, {}}; }

void Run(std::string_view text, const Slot& root) {
    // RapidJSON counts the length of a string in 32 bits.
    if (text.size() >= std::numeric_limits<rapidjson::SizeType>::max())
        throw JsonError("JSON text too long: " + std::to_string(text.size()) + " bytes");
    // RapidJSON reads a NUL-terminated copy of the text, in place.
    std::string copy;
    copy.reserve(text.size() + 1);
    copy.assign(text).push_back('\0');
    Walk walk(text, root);
    std::size_t start = 0;
    unsigned muted = 0;
    while (true) {
        Stream stream(copy.data() + start);
        walk.Start(stream, start, muted);
        Reader reader;
        rapidjson::ParseResult result;
        try {
            result = reader.Parse<kParseFlags>(stream, walk);
        } catch (const LoneLowSurrogate& lone) {
            walk.LoneLow(lone.offset);
        }
        if (result.Code() == rapidjson::kParseErrorNumberTooBig) {
            std::size_t end = walk.Huge(result.Offset());
            std::string reopening = walk.Reopening(muted);
            if (reopening.size() + start > end) throw JsonError("JSON reader: cannot read past a huge number");
            start = end - reopening.size();
            copy.replace(start, reopening.size(), reopening);
            continue;
        }
        if (result.IsError()) walk.Fail(result.Code(), result.Offset());
        // RapidJSON takes a NUL byte for the end of the text.
        if (walk.Position() != text.size()) walk.Syntax("unexpected text after the value", walk.Position());
        return;
    }
}

}  // namespace read

// --- Numbers ---

void ThrowType(std::string_view key, std::string_view expected, std::string_view found) {
    throw JsonError("JSON key \"" + std::string(key) + "\": expected " + std::string(expected) + ", found " +
                    std::string(found));
}

std::int64_t ParseInteger(std::string_view token, std::string_view key) {
    // The token follows the JSON grammar, so from_chars stops short of its end only at a
    // fraction or an exponent.
    std::int64_t value = 0;
    auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ptr == token.data() + token.size()) {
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
