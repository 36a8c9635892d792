/*
 * Reads the named axes into clamped pedals for the base class's physics step. The names passed to
 * Define match the default axis members, so changing one side alone breaks that pairing.
 */
#include "vehicles/input/KeyboardCarInput.h"

#include <algorithm>

#include "platform/input/InputAxes.h"

namespace baton {

using engine::InputAxes;
using engine::Key;

void KeyboardCarInput::DefineDefaultAxes() {
    InputAxes::Define("Steer", {Key::Right, Key::D}, {Key::Left, Key::A});
    InputAxes::Define("Drive", {Key::Up, Key::W}, {Key::Down, Key::S});
    InputAxes::Define("Forward", {Key::Up, Key::W}, {});
    InputAxes::Define("Back", {Key::Down, Key::S}, {});
    InputAxes::Define("Handbrake", {Key::Space}, {});
}

std::optional<Pedals> KeyboardCarInput::ReadPedals() const {
    Pedals p;
    p.steer = std::clamp(InputAxes::Value(steerAxis), -1.0f, 1.0f);
    p.handbrake = std::clamp(InputAxes::Value(handbrakeAxis), 0.0f, 1.0f);
    if (useCombinedAxis) {
        // One signed value fills one pedal at a time: -0.7 gives forward 0 and back 0.7, so
        // pressing both pedals together needs the separate axes.
        float drive = InputAxes::Value(combinedAxis);
        p.forward = std::clamp(drive, 0.0f, 1.0f);
        p.back = std::clamp(-drive, 0.0f, 1.0f);
    } else {
        p.forward = std::clamp(InputAxes::Value(forwardAxis), 0.0f, 1.0f);
        p.back = std::clamp(InputAxes::Value(backAxis), 0.0f, 1.0f);
    }
    return p;
}

}  // namespace baton
