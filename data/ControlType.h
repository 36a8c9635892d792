#pragma once
/// The driving control scheme the player picked; stored in the profile as its integer value.

namespace baton {

enum class ControlType { Arrows = 0, SteeringWheel = 1, Gyroscope = 2 };

}  // namespace baton
