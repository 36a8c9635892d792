#pragma once
/// CarMenuRotate: drag-to-rotate of the car on display. Sits on the parent of the car model; a
/// drag to the right turns the car the other way from the camera pivot. Its drag samples are drag
/// speeds in screen widths per second.
///
/// On every drag step it also makes sure the car model under it is inert: a race vehicle's network
/// component and a vehicle controller found among its children are disabled, its rigid body made
/// kinematic (our bodies do not interpolate) and its wheel colliders disabled, so a car model taken
/// from a race prefab cannot drive off the display.
#include "menus/MenuRotate.h"

namespace baton {

class CarMenuRotate : public MenuRotate {
public:
    /// Turns the car by -delta.x x rotationMtl degrees, records -delta.x / frame time (no sample
    /// in a frame of zero length), then strips the model of its physics.
    void SetDelta(glm::vec2 delta) override;

private:
    void MakeModelInert();
};

}  // namespace baton
