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
/// Reading: the text is parsed by RapidJSON's SAX reader (Debian's rapidjson-dev), in text
/// order and without a document tree; the field list decides where each value goes. Keys absent
/// from the text keep the record's current (fresh) values, unknown keys are ignored (whatever
/// their value), a JSON null keeps the current value (in a list it is a fresh element), a key
/// given twice is read twice (the last value stays; a nested record reads both), and any number
/// is accepted for a float field (one too small for a double reads as zero). Strings keep their
/// bytes as they are: invalid UTF-8 is not refused (the writer turns it into U+FFFD). Bad syntax
/// (against JSON's grammar, RFC 8259; a lone surrogate escape too), text after the record, a
/// value of the wrong JSON type, an integer out of the field's range or not whole, a number
/// beyond the field's range or nesting deeper than kMaxDepth raises `JsonError`, naming the key
/// where there is one (and the offset of a syntax error). A record may define
/// `void OnBeforeSerialize()` (called before it is written) and `void OnAfterDeserialize()`
/// (called after it is read).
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
concept Record = std::is_class_v<T> && requires(T& t, FieldProbe& p) {
    t.Fields(p);
};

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
//
// The text is parsed by RapidJSON's SAX reader (in JsonRecord.cpp, the only file that sees
// RapidJSON), which reports each value, key and bracket in text order. Where each value goes is
// decided here, by the record's field list, through type-erased slots.

namespace read {

/// What a slot takes. Any: the slot skips whatever comes (an unknown key's value).
enum class Kind : std::uint8_t { Any, Boolean, Integer, Number, String, Object, Array };

/// The kind's name in error messages ("boolean", "integer", ...).
const char* KindName(Kind kind);

struct SlotOps;

/// Where the next value of the text goes: a field, seen through its type's operations.
struct Slot {
    const SlotOps* ops;
    void* target;
    std::string_view key;  ///< named in type errors
};

/// The operations of a field type. The reader calls only those of the kind the slot takes,
/// and `null` for a JSON null (which keeps the field's value, except in a list: see Elements).
struct SlotOps {
    Kind kind;
    void (*null)(const Slot&);
    void (*boolean)(const Slot&, bool value);
    /// A number token, already checked against the JSON grammar.
    void (*number)(const Slot&, std::string_view token);
    void (*string)(const Slot&, std::string_view value);
    /// An object or array starts: the slot of the record that reads the object's keys, or the
    /// slot that takes each element of the array.
    Slot (*open)(const Slot&);
    /// A key of the object read by this (record) slot: the slot of its field, a skipping one
    /// when the record has no such field.
    Slot (*field)(const Slot&, std::string_view name);
    /// The object read by this (record) slot has ended.
    void (*close)(const Slot&);
};

/// A slot that takes any value and keeps none.
Slot Skip();

/// Reads `text`, whose root must be an object, into the record behind `root`. Raises JsonError.
void Run(std::string_view text, const Slot& root);

/// The operations of a field type T (defined below).
template <class T>
const SlotOps* OpsOf();

/// The operations of the elements of a list type T (defined below).
template <class T>
const SlotOps* ElementOpsOf();

template <class T>
constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return Kind::Boolean;
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        return Kind::Integer;
    else if constexpr (std::is_floating_point_v<T>)
        return Kind::Number;
    else if constexpr (std::is_same_v<T, std::string>)
        return Kind::String;
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return Kind::Object;
    else if constexpr (Optional<T>)
        return KindOf<typename T::value_type>();
    else if constexpr (Sequence<T>)
        return Kind::Array;
    else {
        static_assert(Record<T>, "field type cannot be read from JSON");
        return Kind::Object;
    }
}

/// Integer fields: the token's value when it is whole and fits T.
template <class T>
T ToInteger(std::string_view token, std::string_view key) {
    std::int64_t wide = ParseInteger(token, key);
    using Limits = std::numeric_limits<T>;
    bool inRange = wide >= 0 ? static_cast<std::uint64_t>(wide) <= static_cast<std::uint64_t>(Limits::max())
                             : (std::is_signed_v<T> && wide >= static_cast<std::int64_t>(Limits::min()));
    if (!inRange) ThrowType(key, "integer in range", "number");
    return static_cast<T>(wide);
}

/// Finds the field a key names in a record's field list.
struct FieldFinder {
    std::string_view name;
    Slot slot{nullptr, nullptr, {}};
    template <class U>
    void operator()(const char* fieldName, U& field) {
        if (slot.ops || name != fieldName) return;
        slot = Slot{OpsOf<U>(), &field, fieldName};
    }
};

template <class T>
struct Ops {
    static T& Of(const Slot& slot) { return *static_cast<T*>(slot.target); }

    /// An optional's value, made fresh for the value about to be read into it.
    static Slot Fresh(const Slot& slot) {
        Of(slot).emplace();
        return Slot{OpsOf<typename T::value_type>(), &*Of(slot), slot.key};
    }

    static void Null(const Slot&) {}

    static void Boolean(const Slot& slot, bool value) {
        if constexpr (std::is_same_v<T, bool>)
            Of(slot) = value;
        else if constexpr (Optional<T>)
            Ops<typename T::value_type>::Boolean(Fresh(slot), value);
    }

    static void Number(const Slot& slot, std::string_view token) {
        if constexpr (std::is_same_v<T, bool>) {
        } else if constexpr (std::is_enum_v<T>) {
            Of(slot) = static_cast<T>(ToInteger<std::underlying_type_t<T>>(token, slot.key));
        } else if constexpr (std::is_integral_v<T>) {
            Of(slot) = ToInteger<T>(token, slot.key);
        } else if constexpr (std::is_floating_point_v<T>) {
            double wide = ParseDouble(token, slot.key);
            if (std::abs(wide) > static_cast<double>(std::numeric_limits<T>::max()))
                ThrowType(slot.key, "number in range", "number");
            Of(slot) = static_cast<T>(wide);
        } else if constexpr (Optional<T>) {
            Ops<typename T::value_type>::Number(Fresh(slot), token);
        }
    }

    static void String(const Slot& slot, std::string_view value) {
        if constexpr (std::is_same_v<T, std::string>)
            Of(slot).assign(value);
        else if constexpr (Optional<T>)
            Ops<typename T::value_type>::String(Fresh(slot), value);
    }

    static Slot Open(const Slot& slot) {
        if constexpr (Optional<T>) {
            Slot inner = Fresh(slot);
            return inner.ops->open(inner);
        } else if constexpr (Sequence<T>) {
            Of(slot).clear();
            return Slot{ElementOpsOf<T>(), slot.target, slot.key};
        } else {
            return slot;
        }
    }

    static Slot Field(const Slot& slot, std::string_view name) {
        if constexpr (std::is_same_v<T, glm::vec3>) {
            glm::vec3& value = Of(slot);
            if (name == "x") return Slot{OpsOf<float>(), &value.x, "x"};
            if (name == "y") return Slot{OpsOf<float>(), &value.y, "y"};
            if (name == "z") return Slot{OpsOf<float>(), &value.z, "z"};
        } else if constexpr (Record<T>) {
            FieldFinder finder{name};
            Of(slot).Fields(finder);
            if (finder.slot.ops) return finder.slot;
        }
        return Skip();
    }

    static void Close(const Slot& slot) {
        if constexpr (Record<T> && requires(T & record) { record.OnAfterDeserialize(); }) Of(slot).OnAfterDeserialize();
    }
};

/// The elements of a list (T is the list): each value read is appended as a fresh element
/// (a null as a fresh element left as it is).
template <class T>
struct Elements {
    using Item = typename T::value_type;
    static T& Of(const Slot& list) { return *static_cast<T*>(list.target); }
    static Slot ItemSlot(const Slot& list, Item& item) { return Slot{OpsOf<Item>(), &item, list.key}; }

    static void Null(const Slot& list) { Of(list).push_back(Item{}); }
    static void Boolean(const Slot& list, bool value) {
        Item item{};
        Ops<Item>::Boolean(ItemSlot(list, item), value);
        Of(list).push_back(std::move(item));
    }
    static void Number(const Slot& list, std::string_view token) {
        Item item{};
        Ops<Item>::Number(ItemSlot(list, item), token);
        Of(list).push_back(std::move(item));
    }
    static void String(const Slot& list, std::string_view value) {
        Item item{};
        Ops<Item>::String(ItemSlot(list, item), value);
        Of(list).push_back(std::move(item));
    }
    static Slot Open(const Slot& list) {
        if constexpr (KindOf<Item>() == Kind::Object || KindOf<Item>() == Kind::Array) {
            Of(list).emplace_back();
            return Ops<Item>::Open(ItemSlot(list, Of(list).back()));
        } else {
            return list;  // never called: the reader opens only slots that take objects or arrays
        }
    }
};

template <class T>
inline constexpr SlotOps kOps{KindOf<T>(),     &Ops<T>::Null, &Ops<T>::Boolean, &Ops<T>::Number,
                              &Ops<T>::String, &Ops<T>::Open, &Ops<T>::Field,   &Ops<T>::Close};

template <class T>
inline constexpr SlotOps kElementOps{KindOf<typename T::value_type>(),
                                     &Elements<T>::Null,
                                     &Elements<T>::Boolean,
                                     &Elements<T>::Number,
                                     &Elements<T>::String,
                                     &Elements<T>::Open,
                                     &Ops<T>::Field,
                                     &Ops<T>::Close};

template <class T>
const SlotOps* OpsOf() {
    return &kOps<T>;
}

template <class T>
const SlotOps* ElementOpsOf() {
    return &kElementOps<T>;
}

}  // namespace read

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
    read::Run(text, read::Slot{read::OpsOf<T>(), &record, "(record)"});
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
