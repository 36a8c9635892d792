/*
 * Wraps one JSON value together with its path from the root, so that each typed read can check the
 * value and name the exact field when it is wrong. At and Item step down to a child and extend the
 * path, and every failed check ends in a thrown TrackFieldError.
 */
#include "race/track/TrackJsonReader.h"

#include <cmath>

#include <fmt/format.h>

namespace baton {

namespace {

std::string Join(std::initializer_list<std::string_view> names) {
    std::string all;
    for (std::string_view n : names) all += (all.empty() ? "" : ", ") + std::string(n);
    return all;
}

}  // namespace

// A key set to null counts as absent. contains must come before the lookup, because indexing a
// const object with a missing key is undefined.
bool TrackJsonReader::Has(std::string_view key) const {
    return value_->is_object() && value_->contains(key) && !(*value_)[std::string(key)].is_null();
}

// A missing key is blamed on the child path, such as terrain.color, while a value that is not an
// object is blamed on this reader's own path.
TrackJsonReader TrackJsonReader::At(std::string_view key) const {
    std::string child = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    if (!value_->is_object()) Fail("is not an object");
    if (!Has(key)) throw TrackFieldError(child, "is missing");
    return TrackJsonReader(value_->at(std::string(key)), child);
}

// Catches misspelt optional fields, which would otherwise quietly fall back to their defaults.
void TrackJsonReader::ExpectKeys(std::initializer_list<std::string_view> known) const {
    if (!value_->is_object()) Fail("is not an object");
    for (const auto& [key, v] : value_->items()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) {
            std::string child = path_.empty() ? key : path_ + "." + key;
            throw TrackFieldError(child, "is not a known field (known: " + Join(known) + ")");
        }
    }
}

std::size_t TrackJsonReader::Size() const {
    if (!value_->is_array()) Fail("is not an array");
    return value_->size();
}

// Call Size first: it rejects non-arrays with a TrackFieldError, while at throws the JSON
// library's own exception for those and for an index past the end.
TrackJsonReader TrackJsonReader::Item(std::size_t index) const {
    return TrackJsonReader(value_->at(index), fmt::format("{}[{}]", path_, index));
}

float TrackJsonReader::Float() const {
    if (!value_->is_number()) Fail("is not a number");
    double v = value_->get<double>();
    if (!std::isfinite(v)) Fail("is not a finite number");
    return static_cast<float>(v);
}

// Both ends of the range are allowed.
float TrackJsonReader::Float(float min, float max) const {
    float v = Float();
    if (v < min || v > max) Fail(fmt::format("is {} but must lie in {} .. {}", v, min, max));
    return v;
}

int TrackJsonReader::Int(int min, int max) const {
    if (!value_->is_number_integer()) Fail("is not a whole number");
    // Read as a wide integer first, so 5000000000 is refused by the range check instead of being
    // cut down to an int. A value written as 5.0 does not count as whole.
    long long v = value_->get<long long>();
    if (v < min || v > max) Fail(fmt::format("is {} but must lie in {} .. {}", v, min, max));
    return static_cast<int>(v);
}

bool TrackJsonReader::Bool() const {
    if (!value_->is_boolean()) Fail("is not true or false");
    return value_->get<bool>();
}

std::string TrackJsonReader::String() const {
    if (!value_->is_string()) Fail("is not a string");
    return value_->get<std::string>();
}

// A bad component is reported with its index, such as size[1].
glm::vec3 TrackJsonReader::Vec3() const {
    if (Size() != 3) Fail("is not a list of three numbers [x, y, z]");
    return {Item(0).Float(), Item(1).Float(), Item(2).Float()};
}

glm::vec2 TrackJsonReader::Vec2() const {
    if (Size() != 2) Fail("is not a list of two numbers [x, z]");
    return {Item(0).Float(), Item(1).Float()};
}

glm::vec3 TrackJsonReader::Color() const {
    if (Size() != 3) Fail("is not a colour [r, g, b]");
    return {Item(0).Float(0, 1), Item(1).Float(0, 1), Item(2).Float(0, 1)};
}

// Matching is exact, including case, and the result is the position in names, which callers cast
// to an enum.
int TrackJsonReader::Choice(std::initializer_list<std::string_view> names) const {
    std::string v = String();
    int index = 0;
    for (std::string_view n : names) {
        if (n == v) return index;
        ++index;
    }
    Fail("is \"" + v + "\" but must be one of " + Join(names));
}

// Never returns; Choice and the checks above rely on that to stop at the first problem.
void TrackJsonReader::Fail(const std::string& problem) const { throw TrackFieldError(path_, problem); }

}  // namespace baton
