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
///   - float and double (floats are written in their shortest round-trip form),
///   - std::string (the empty string stands for a null string, written ""),
///   - glm::vec3 (an object with the float keys "x", "y", "z"),
///   - nested records (anything with a `Fields` template),
///   - std::optional<Record> (an empty optional is written as a freshly constructed record),
///   - std::vector<T> of any storable T.
///
/// Reading: keys absent from the text keep the record's current (fresh) values, unknown keys
/// are ignored, a JSON null keeps the current value, and any number is accepted for a float
/// field. A value of the wrong JSON type, or an integer out of the field's range, raises
/// `JsonError` naming the key. A record may define `void OnBeforeSerialize()` (called before
/// it is written) and `void OnAfterDeserialize()` (called after it is read).
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine::json {

using Json = nlohmann::ordered_json;

/// The stored text does not fit the record (bad syntax or a value of the wrong type).
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldProbe {
    template <class T>
    void operator()(const char*, T&) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, FieldProbe& p) { t.Fields(p); };

/// Float as the double with the same shortest decimal form, so 0.2f is written 0.2.
double ShortestDouble(float value);

class Writer;
class Reader;

template <class T>
Json ToJson(const T& value);
template <class T>
void FromJson(const Json& j, T& value, std::string_view key);

/// Writes every field of a record into a JSON object, in declaration order.
class Writer {
public:
    explicit Writer(Json& out) : out_(out) {}
    template <class T>
    void operator()(const char* key, T& field) {
        out_[key] = ToJson(static_cast<const T&>(field));
    }

private:
    Json& out_;
};

/// Reads the fields of a record from a JSON object; absent keys are left untouched.
class Reader {
public:
    explicit Reader(const Json& in) : in_(in) {}
    template <class T>
    void operator()(const char* key, T& field) {
        auto it = in_.find(key);
        if (it == in_.end()) return;
        FromJson(*it, field, key);
    }

private:
    const Json& in_;
};

[[noreturn]] void ThrowType(std::string_view key, std::string_view expected, const Json& got);

template <class T>
Json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return ShortestDouble(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        Json j = Json::object();
        j["x"] = ShortestDouble(value.x);
        j["y"] = ShortestDouble(value.y);
        j["z"] = ShortestDouble(value.z);
        return j;
    } else if constexpr (requires { typename T::value_type; value.has_value(); }) {
        return value ? ToJson(*value) : ToJson(typename T::value_type{});
    } else if constexpr (requires { typename T::value_type; value.begin(); value.end(); }) {
        Json j = Json::array();
        for (const auto& item : value) j.push_back(ToJson(item));
        return j;
    } else {
        static_assert(Record<T>, "field type cannot be stored as JSON");
        T& record = const_cast<T&>(value);  // Fields() is shared by reading and writing; writing never mutates.
        if constexpr (requires { record.OnBeforeSerialize(); }) record.OnBeforeSerialize();
        Json j = Json::object();
        Writer writer(j);
        record.Fields(writer);
        return j;
    }
}

template <class T>
void ReadInteger(const Json& j, T& value, std::string_view key) {
    std::int64_t wide = 0;
    if (j.is_number_integer()) {
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            ThrowType(key, "integer in range", j);
        wide = j.get<std::int64_t>();
    } else if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>() &&
               std::abs(j.get<double>()) < 9.2e18) {
        wide = static_cast<std::int64_t>(j.get<double>());
    } else {
        ThrowType(key, "integer", j);
    }
    using Limits = std::numeric_limits<T>;
    if constexpr (sizeof(T) < sizeof(std::int64_t)) {
        if (wide < static_cast<std::int64_t>(Limits::min()) || wide > static_cast<std::int64_t>(Limits::max()))
            ThrowType(key, "integer in range", j);
    } else if constexpr (std::is_unsigned_v<T>) {
        if (wide < 0) ThrowType(key, "integer in range", j);
    }
    value = static_cast<T>(wide);
}

template <class T>
void FromJson(const Json& j, T& value, std::string_view key) {
    if (j.is_null()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowType(key, "boolean", j);
        value = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(j, raw, key);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, value, key);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) ThrowType(key, "number", j);
        value = static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) ThrowType(key, "string", j);
        value = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        if (!j.is_object()) ThrowType(key, "object with x, y, z", j);
        Reader reader(j);
        reader("x", value.x);
        reader("y", value.y);
        reader("z", value.z);
    } else if constexpr (requires { typename T::value_type; value.has_value(); }) {
        typename T::value_type inner{};
        FromJson(j, inner, key);
        value = std::move(inner);
    } else if constexpr (requires { typename T::value_type; value.begin(); value.end(); }) {
        if (!j.is_array()) ThrowType(key, "array", j);
        T items;
        for (const auto& element : j) {
            typename T::value_type item{};
            FromJson(element, item, key);
            items.push_back(std::move(item));
        }
        value = std::move(items);
    } else {
        static_assert(Record<T>, "field type cannot be read from JSON");
        if (!j.is_object()) ThrowType(key, "object", j);
        Reader reader(j);
        value.Fields(reader);
        if constexpr (requires { value.OnAfterDeserialize(); }) value.OnAfterDeserialize();
    }
}

/// Parses JSON text; raises JsonError on bad syntax.
Json Parse(std::string_view text);

/// The record as JSON text: compact (no whitespace at all) or indented by 4 spaces.
template <Record T>
std::string Write(const T& record, bool indented = false) {
    return ToJson(record).dump(indented ? 4 : -1);
}

/// Reads JSON text into `record` (normally a freshly constructed one). Raises JsonError when
/// the text is not JSON, is not an object, or holds a value of the wrong type. On error the
/// record may be partly filled: read into a scratch copy when that matters.
template <Record T>
void Read(std::string_view text, T& record) {
    Json j = Parse(text);
    if (!j.is_object()) ThrowType("(record)", "object", j);
    FromJson(j, record, "(record)");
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
