/*
 * Holds one flag per Key in a static array that SetHeld writes and IsHeld reads; for values from
 * Key::Count up, writes are dropped and reads give false.
 */
#include "platform/input/Keyboard.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

std::array<bool, static_cast<std::size_t>(Key::Count)>& Held() {
    static std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
    return held;
}

std::size_t IndexOf(Key key) { return static_cast<std::size_t>(key); }

}  // namespace

void Keyboard::SetHeld(Key key, bool held) {
    if (IndexOf(key) < Held().size()) Held()[IndexOf(key)] = held;
}

bool Keyboard::IsHeld(Key key) { return IndexOf(key) < Held().size() && Held()[IndexOf(key)]; }

void Keyboard::Reset() { Held().fill(false); }

}  // namespace engine
