#pragma once
/// Named input axes over the keyboard: an axis reads +1 while one of its positive
/// keys is held, -1 while one of its negative keys is held (0 when both or none).
/// A value set with SetOverride (a gamepad stick, a test) replaces the keys until
/// cleared. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Keyboard.h"

namespace engine {

class InputAxes {
public:
    /// Defines (or redefines) an axis.
    static void Define(std::string name, std::vector<Key> positive, std::vector<Key> negative);
    /// The axis value -1..1; 0 (and an error in the log, once) for an unknown name.
    static float Value(std::string_view name);
    static void SetOverride(std::string_view name, std::optional<float> value);
    /// Forgets every axis and override.
    static void Reset();
};

}  // namespace engine
