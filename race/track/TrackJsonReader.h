#pragma once
/// Reads the fields of a hand-written track file and names the exact field that is
/// missing or wrong ("centreLine[3].width"). A reader stands for one JSON value and
/// its path in the file; a bad field throws TrackFieldError, which the loader turns
/// into one log line and no description.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace baton {

class TrackFieldError : public std::runtime_error {
public:
    TrackFieldError(std::string field, const std::string& problem)
        : std::runtime_error(problem), field_(std::move(field)) {}
    const std::string& Field() const { return field_; }

private:
    std::string field_;
};

class TrackJsonReader {
public:
    TrackJsonReader(const nlohmann::json& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    /// The JSON value itself (a section handed on whole to its own reader).
    const nlohmann::json& Value() const { return *value_; }
    bool Has(std::string_view key) const;
    /// The field `key` of this object; throws when it is absent.
    TrackJsonReader At(std::string_view key) const;

    /// Throws unless this is an object whose keys are all in `known` (catches typing errors).
    void ExpectKeys(std::initializer_list<std::string_view> known) const;
    /// Number of items of this array; throws unless it is one.
    std::size_t Size() const;
    TrackJsonReader Item(std::size_t index) const;

    float Float() const;
    /// A number that must lie in `min`..`max`.
    float Float(float min, float max) const;
    int Int(int min, int max) const;
    bool Bool() const;
    std::string String() const;
    /// [x, y, z]
    glm::vec3 Vec3() const;
    /// [x, z]
    glm::vec2 Vec2() const;
    /// [r, g, b], each 0..1
    glm::vec3 Color() const;
    /// One of `names`; gives its index.
    int Choice(std::initializer_list<std::string_view> names) const;

    /// The optional field `key` read by `read`, or `fallback` when it is absent.
    template <class T, class F>
    T Optional(std::string_view key, T fallback, F read) const {
        return Has(key) ? read(At(key)) : fallback;
    }

    [[noreturn]] void Fail(const std::string& problem) const;

private:
    const nlohmann::json* value_;
    std::string path_;
};

}  // namespace baton
