/*
 * Keeps a table of axes by name and works out each value when asked, from the keys Keyboard
 * reports as held at that moment. An override stored in the entry wins over the keys. A second
 * table remembers which unknown names have been logged.
 */
#include "platform/input/InputAxes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Log.h"

namespace engine {
namespace {

struct Axis {
    std::vector<Key> positive;
    std::vector<Key> negative;
    std::optional<float> override;
};

std::unordered_map<std::string, Axis>& Axes() {
    static std::unordered_map<std::string, Axis> axes;
    return axes;
}

std::unordered_set<std::string>& Reported() {
    static std::unordered_set<std::string> reported;
    return reported;
}

bool AnyHeld(const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Keyboard::IsHeld(k); });
}

}  // namespace

void InputAxes::Define(std::string name, std::vector<Key> positive, std::vector<Key> negative) {
    // Replaces the whole entry, so redefining an axis also drops its override.
    Axes()[std::move(name)] = Axis{std::move(positive), std::move(negative), std::nullopt};
}

float InputAxes::Value(std::string_view name) {
    auto it = Axes().find(std::string(name));
    if (it == Axes().end()) {
        // insert returns true only for a name not yet in the set, which limits the log to one
        // error per name until Reset.
        if (Reported().insert(std::string(name)).second) log::Error("Input axis not defined: {}", name);
        return 0.0f;
    }
    const Axis& a = it->second;
    // std::clamp would let NaN through, so non-finite overrides read as 0; 2.5 reads as 1.
    if (a.override) return std::isfinite(*a.override) ? std::clamp(*a.override, -1.0f, 1.0f) : 0.0f;
    return (AnyHeld(a.positive) ? 1.0f : 0.0f) - (AnyHeld(a.negative) ? 1.0f : 0.0f);
}

void InputAxes::SetOverride(std::string_view name, std::optional<float> value) {
    auto it = Axes().find(std::string(name));
    if (it != Axes().end()) it->second.override = value;
}

void InputAxes::Reset() {
    Axes().clear();
    Reported().clear();
}

}  // namespace engine
