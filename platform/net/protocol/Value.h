#pragma once
// Typed values of room properties, player properties, remote-call arguments,
// instantiation data and state streams. Every client of a room must read a
// value back with the type it was written with, so int and long, float and
// double stay distinct on the wire.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine::net {

/// A 3-vector of floats (positions in metres, velocities in m/s, ...).
struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

/// A rotation quaternion (x, y, z, w); identity by default.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quat&) const = default;
};

class Value;
using ValueArray = std::vector<Value>;

/// One typed value: null, bool, int (32 bit), long (64 bit), float, double,
/// string, vector3, quaternion or an array of values.
class Value {
public:
    enum class Type { Null, Bool, Int, Long, Float, Double, String, Vector3, Quaternion, Array };
    using Storage =
        std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Vec3, Quat, ValueArray>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data(v) {}
    Value(int32_t v) : data(v) {}
    Value(int64_t v) : data(v) {}
    Value(float v) : data(v) {}
    Value(double v) : data(v) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(Vec3 v) : data(v) {}
    Value(Quat v) : data(v) {}
    Value(ValueArray v) : data(std::move(v)) {}

    Type GetType() const { return static_cast<Type>(data.index()); }
    bool IsNull() const { return GetType() == Type::Null; }

    /// The stored value if it has exactly type T, else nullptr.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&data);
    }

    /// The value as a bool, or `fallback` when it is not one.
    bool AsBool(bool fallback = false) const;
    /// An int or long as a 64-bit integer, or `fallback`.
    int64_t AsInteger(int64_t fallback = 0) const;
    /// A float or double as a double, or `fallback`.
    double AsNumber(double fallback = 0) const;
    /// A string value, or `fallback`.
    std::string AsString(const std::string& fallback = {}) const;

    /// Human-readable form for logs.
    std::string ToString() const;

    bool operator==(const Value& other) const { return data == other.data; }

    Storage data;
};

/// Custom properties of a room or a player, keyed by their text keys.
/// A null value in an update removes the key.
using PropertyTable = std::map<std::string, Value>;

/// Applies `update` to `target`: null values erase, others overwrite.
void MergeProperties(PropertyTable& target, const PropertyTable& update);

/// Whether every key of `expected` is in `table` with an equal value.
bool MatchesProperties(const PropertyTable& table, const PropertyTable& expected);

}  // namespace engine::net
