#pragma once
/// JSON record serializer: plain records to JSON text and back.
///
/// A record declares its stored fields once, in storage order, with a member template:
///
///     struct CarSave {
///         std::string id;
///         int speedUpgradeLevel = 0;
///         template <class V> void Fields(V& v) {
///             v("id", id);
///             v("speedUpgradeLevel", speedUpgradeLevel);
///         }
///     };
///
/// The same list drives writing and reading, so the key order of the text is the
/// declaration order. Field types that can be stored:
///   - bool, every integral type, enumerations (written as their integer value),
///   - float and double (written in their shortest round-trip form, always with a '.' or an
///     exponent so they read back as numbers with a fraction: 1.0, 0.2, 1e-05),
///   - std::string (the empty string stands for a null string, written ""),
///   - glm::vec3 (an object with the float keys "x", "y", "z"),
///   - nested records (anything with a `Fields` template),
///   - std::optional<Record> (an empty optional is written as a freshly constructed record),
///   - std::vector<T> of any storable T.
///
/// Writing goes straight to text (no document tree): strings are escaped as JSON requires and
/// bytes that are not valid UTF-8 are written as U+FFFD, so the text is always valid JSON.
/// NaN and infinities, which JSON cannot hold, are written as 0.0.
///
/// Reading: keys absent from the text keep the record's current (fresh) values, unknown keys
/// are ignored (whatever their value), a JSON null keeps the current value, and any number is
/// accepted for a float field (one too small for a double reads as zero). Bad syntax, a value of the wrong JSON type, an integer out of
/// the field's range or nesting deeper than kMaxDepth raises `JsonError`, naming the key where
/// there is one. A record may define `void OnBeforeSerialize()` (called before it is written)
/// and `void OnAfterDeserialize()` (called after it is read).
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::json {

/// The stored text does not fit the record (bad syntax or a value of the wrong type).
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Deepest nesting of objects and arrays a text may have.
constexpr int kMaxDepth = 256;

struct FieldProbe {
    template <class T>
    void operator()(const char*, T&) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, FieldProbe& p) { t.Fields(p); };

template <class T>
concept Optional = requires(T t) {
    typename T::value_type;
    t.has_value();
};

template <class T>
concept Sequence = !std::is_same_v<T, std::string> && requires(T t) {
    typename T::value_type;
    t.begin();
    t.end();
    t.push_back(typename T::value_type{});
};

/// JSON text being written, compact or indented.
class TextOut {
public:
    /// `indent` < 0: compact, no whitespace at all; otherwise spaces per nesting level.
    explicit TextOut(int indent) : indent_(indent) {}

    void Open(char bracket);
    /// `empty`: nothing was written since the matching Open.
    void Close(char bracket, bool empty);
    /// Before an element or key: a comma unless it is the first, then the line break.
    void Separator(bool first);
    void Colon() { text_ += indent_ < 0 ? ":" : ": "; }
    void String(std::string_view value);
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    void Float(float value);
    void Double(double value);
    void Bool(bool value) { text_ += value ? "true" : "false"; }

    std::string Take() { return std::move(text_); }

private:
    std::string text_;
    int indent_;
    int depth_ = 0;
};

/// JSON text being read: a cursor over the text with the JSON grammar's pieces.
class TextIn {
public:
    explicit TextIn(std::string_view text) : text_(text) {}

    /// The next character after whitespace, '\0' at the end.
    char Peek();
    /// Consumes `c` when it comes next.
    bool Consume(char c);
    void Expect(char c);
    /// Consumes a null when one comes next.
    bool ConsumeNull();
    bool ReadBool();
    /// A string; the view points into the text or into `scratch` (when it had escapes).
    std::string_view ReadString(std::string& scratch);
    /// A number token, checked against the JSON grammar.
    std::string_view ReadNumber();
    /// Skips one value of any kind.
    void SkipValue();
    /// Fails unless only whitespace is left.
    void ExpectEnd();
    /// The JSON type of the value ahead ("string", "number", ...), for error messages.
    const char* KindAhead();
    void Enter();
    void Leave() { --depth_; }
    [[noreturn]] void Fail(std::string_view message) const;
    /// The value ahead is not of the `expected` type: a type error naming `key`, or a syntax
    /// error when there is no value at all (the text ends or is not JSON there).
    [[noreturn]] void WrongType(std::string_view key, std::string_view expected);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

[[noreturn]] void ThrowType(std::string_view key, std::string_view expected, std::string_view found);
/// An integer from a number token (a fraction of zero is accepted); raises JsonError when the
/// value is not whole or is beyond the 64-bit range.
std::int64_t ParseInteger(std::string_view token, std::string_view key);
/// A number token as a double; raises JsonError when it is beyond the double range.
double ParseDouble(std::string_view token, std::string_view key);

// --- Writing ---

template <class T>
void WriteValue(TextOut& out, const T& value);

class FieldWriter {
public:
    explicit FieldWriter(TextOut& out) : out_(out) {}
    template <class T>
    void operator()(const char* key, T& field) {
        out_.Separator(first_);
        first_ = false;
        out_.String(key);
        out_.Colon();
        WriteValue(out_, static_cast<const T&>(field));
    }
    bool Empty() const { return first_; }

private:
    TextOut& out_;
    bool first_ = true;
};

template <class T>
void WriteValue(TextOut& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        out.Integer(static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        out.Unsigned(value);
    } else if constexpr (std::is_integral_v<T>) {
        out.Integer(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        out.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.String(value);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        glm::vec3 copy = value;
        out.Open('{');
        FieldWriter writer(out);
        writer("x", copy.x);
        writer("y", copy.y);
        writer("z", copy.z);
        out.Close('}', false);
    } else if constexpr (Optional<T>) {
        if (value)
            WriteValue(out, *value);
        else
            WriteValue(out, typename T::value_type{});
    } else if constexpr (Sequence<T>) {
        out.Open('[');
        bool first = true;
        for (const auto& item : value) {
            out.Separator(first);
            first = false;
            WriteValue(out, item);
        }
        out.Close(']', first);
    } else {
        static_assert(Record<T>, "field type cannot be stored as JSON");
        T& record = const_cast<T&>(value);  // Fields() is shared by reading and writing; writing never mutates.
        if constexpr (requires { record.OnBeforeSerialize(); }) record.OnBeforeSerialize();
        out.Open('{');
        FieldWriter writer(out);
        record.Fields(writer);
        out.Close('}', writer.Empty());
    }
}

// --- Reading ---

template <class T>
void ReadValue(TextIn& in, T& value, std::string_view key);

/// Reads an object, calling `onKey(key)` with the cursor on each key's value; `onKey` must
/// consume that value.
template <class OnKey>
void ReadObject(TextIn& in, std::string_view key, OnKey&& onKey) {
    if (in.Peek() != '{') in.WrongType(key, "object");
    in.Expect('{');
    in.Enter();
    if (!in.Consume('}')) {
        std::string scratch;
        do {
            if (in.Peek() != '"') in.Fail("expected a key");
            std::string_view name = in.ReadString(scratch);
            in.Expect(':');
            onKey(name);
        } while (in.Consume(','));
        in.Expect('}');
    }
    in.Leave();
}

/// Reads the value ahead into the field whose name is `key`, if the record has one.
class FieldMatcher {
public:
    FieldMatcher(TextIn& in, std::string_view key) : in_(in), key_(key) {}
    template <class T>
    void operator()(const char* name, T& field) {
        if (matched_ || key_ != name) return;
        matched_ = true;
        ReadValue(in_, field, key_);
    }
    bool Matched() const { return matched_; }

private:
    TextIn& in_;
    std::string_view key_;
    bool matched_ = false;
};

template <class T>
void ReadInteger(TextIn& in, T& value, std::string_view key) {
    if (in.Peek() != '-' && !(in.Peek() >= '0' && in.Peek() <= '9')) in.WrongType(key, "integer");
    std::int64_t wide = ParseInteger(in.ReadNumber(), key);
    using Limits = std::numeric_limits<T>;
    bool inRange = wide >= 0 ? static_cast<std::uint64_t>(wide) <= static_cast<std::uint64_t>(Limits::max())
                             : (std::is_signed_v<T> && wide >= static_cast<std::int64_t>(Limits::min()));
    if (!inRange) ThrowType(key, "integer in range", "number");
    value = static_cast<T>(wide);
}

template <class T>
void ReadValue(TextIn& in, T& value, std::string_view key) {
    if (in.ConsumeNull()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (in.Peek() != 't' && in.Peek() != 'f') in.WrongType(key, "boolean");
        value = in.ReadBool();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(in, raw, key);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(in, value, key);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (std::string_view("number") != in.KindAhead()) in.WrongType(key, "number");
        double wide = ParseDouble(in.ReadNumber(), key);
        if (std::abs(wide) > static_cast<double>(std::numeric_limits<T>::max()))
            ThrowType(key, "number in range", "number");
        value = static_cast<T>(wide);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (in.Peek() != '"') in.WrongType(key, "string");
        std::string scratch;
        value.assign(in.ReadString(scratch));
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        ReadObject(in, key, [&](std::string_view name) {
            FieldMatcher matcher(in, name);
            matcher("x", value.x);
            matcher("y", value.y);
            matcher("z", value.z);
            if (!matcher.Matched()) in.SkipValue();
        });
    } else if constexpr (Optional<T>) {
        typename T::value_type inner{};
        ReadValue(in, inner, key);
        value = std::move(inner);
    } else if constexpr (Sequence<T>) {
        if (in.Peek() != '[') in.WrongType(key, "array");
        in.Expect('[');
        in.Enter();
        T items;
        if (!in.Consume(']')) {
            do {
                typename T::value_type item{};
                ReadValue(in, item, key);
                items.push_back(std::move(item));
            } while (in.Consume(','));
            in.Expect(']');
        }
        in.Leave();
        value = std::move(items);
    } else {
        static_assert(Record<T>, "field type cannot be read from JSON");
        ReadObject(in, key, [&](std::string_view name) {
            FieldMatcher matcher(in, name);
            value.Fields(matcher);
            if (!matcher.Matched()) in.SkipValue();
        });
        if constexpr (requires { value.OnAfterDeserialize(); }) value.OnAfterDeserialize();
    }
}

/// The record as JSON text: compact (no whitespace at all) or indented by 4 spaces.
template <Record T>
std::string Write(const T& record, bool indented = false) {
    TextOut out(indented ? 4 : -1);
    WriteValue(out, record);
    return out.Take();
}

/// Reads JSON text into `record` (normally a freshly constructed one). Raises JsonError when
/// the text is not JSON, is not an object, or holds a value of the wrong type. On error the
/// record may be partly filled: read into a scratch copy when that matters.
template <Record T>
void Read(std::string_view text, T& record) {
    TextIn in(text);
    if (in.Peek() != '{') in.WrongType("(record)", "object");
    ReadValue(in, record, "(record)");
    in.ExpectEnd();
}

/// Like Read, but reports failure instead of raising: on failure `record` is left unchanged
/// and `error` (when given) holds the reason.
template <Record T>
bool TryRead(std::string_view text, T& record, std::string* error = nullptr) {
    T scratch = record;
    try {
        Read(text, scratch);
    } catch (const JsonError& e) {
        if (error) *error = e.what();
        return false;
    }
    record = std::move(scratch);
    return true;
}

}  // namespace engine::json
