#pragma once
/// The keyboard driving input of desktop builds: the same four inputs and the same
/// forward/reverse rule as the touch input, from named input axes (InputAxes):
/// steer, handbrake, and either one combined axis (positive forward, negative back)
/// or separate forward and back axes. DefineDefaultAxes binds the arrow keys and
/// WASD, Space for the handbrake.
#include <string>

#include "vehicles/input/DrivingInputBase.h"

namespace baton {

class KeyboardCarInput : public DrivingInputBase {
public:
    std::string steerAxis = "Steer";
    std::string handbrakeAxis = "Handbrake";
    /// When true the combined axis drives; otherwise the forward and back axes.
    bool useCombinedAxis = true;
    std::string combinedAxis = "Drive";
    std::string forwardAxis = "Forward";
    std::string backAxis = "Back";

    /// Steer: Left/A and Right/D; Drive: Up/W and Down/S; Forward: Up/W; Back: Down/S;
    /// Handbrake: Space.
    static void DefineDefaultAxes();

protected:
    std::optional<Pedals> ReadPedals() const override;
};

}  // namespace baton
