#pragma once
/// Which keys are held, as the app last reported them (main thread only). The app
/// translates its window events into Key values; tests set keys directly.
#include <cstdint>

namespace engine {

enum class Key : uint8_t {
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    LeftControl,
    RightControl,
    LeftShift,
    Escape,
    R,
    C,
    Count
};

class Keyboard {
public:
    static void SetHeld(Key key, bool held);
    static bool IsHeld(Key key);
    /// Either Control key.
    static bool ControlHeld() { return IsHeld(Key::LeftControl) || IsHeld(Key::RightControl); }
    /// Releases every key (on focus loss, and between tests).
    static void Reset();
};

}  // namespace engine
