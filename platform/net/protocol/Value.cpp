/*
 * Reads, prints, merges and compares the dynamically typed values that messages carry. The typed
 * accessors look at which type is stored and hand back the caller's fallback on a mismatch, so
 * they report no error. Printing dispatches on the stored type and recurses through nested arrays.
 */
#include "platform/net/protocol/Value.h"

#include <fmt/format.h>

namespace engine::net {

bool Value::AsBool(bool fallback) const {
    const bool* v = Get<bool>();
    return v ? *v : fallback;
}

// Widens an int to 64 bits but never converts a float or double: a stored 3.0f yields the
// fallback.
int64_t Value::AsInteger(int64_t fallback) const {
    if (const int32_t* v = Get<int32_t>()) return *v;
    if (const int64_t* v = Get<int64_t>()) return *v;
    return fallback;
}

// Integers are not converted: a stored int 3 read with fallback 0 gives 0.
double Value::AsNumber(double fallback) const {
    if (const float* v = Get<float>()) return *v;
    if (const double* v = Get<double>()) return *v;
    return fallback;
}

std::string Value::AsString(const std::string& fallback) const {
    const std::string* v = Get<std::string>();
    return v ? *v : fallback;
}

namespace {

// Suffixes keep numeric types distinguishable: int 5 prints as 5, long 5 as 5L, float 1.5 as 1.5f.
struct Printer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(int64_t v) const { return std::to_string(v) + "L"; }
    std::string operator()(float v) const { return fmt::format("{}f", v); }
    std::string operator()(double v) const { return fmt::format("{}", v); }
    std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
    std::string operator()(const Vec3& v) const { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
    std::string operator()(const Quat& v) const { return fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w); }
    std::string operator()(const ValueArray& v) const {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            out += v[i].ToString();
        }
        return out + "]";
    }
};

}  // namespace

std::string Value::ToString() const { return std::visit(Printer{}, data); }

// Keys missing from the update stay untouched: {a:1, b:2} merged with {a:null, c:3} becomes {b:2,
// c:3}.
void MergeProperties(PropertyTable& target, const PropertyTable& update) {
    for (const auto& [key, value] : update) {
        if (value.IsNull())
            target.erase(key);
        else
            target[key] = value;
    }
}

// Extra keys in the table are ignored, and an empty expectation matches every table.
bool MatchesProperties(const PropertyTable& table, const PropertyTable& expected) {
    for (const auto& [key, value] : expected) {
        auto it = table.find(key);
        if (it == table.end() || !(it->second == value)) return false;
    }
    return true;
}

}  // namespace engine::net
