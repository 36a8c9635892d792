#pragma once
/// Daily-chore progress of the local player's car: whole metres flown with every wheel off
/// the ground, and drift points from tyre slip on hard ground. Reports go through RaceChores.
/// Owned by the car's MultiplayerCarController; runs on the owner only, once per frame.
#include "platform/core/Handle.h"

#include <glm/vec3.hpp>

namespace engine {
class VehicleController;
}

namespace baton {

class ChoreCarModule {
public:
    /// Slip above this (normalised combined slip) starts to count as drifting.
    static constexpr float kDriftSlip = 2.0f;
    /// Slip range over which a wheel's drift share grows from 0 to 1.
    static constexpr float kDriftSlipRange = 5.0f;
    /// Drift points per second of one fully drifting wheel.
    static constexpr float kDriftRate = 10.0f;

    /// Starts with the car's position (x, z; y = 0) as the last ground position.
    explicit ChoreCarModule(engine::VehicleController& car);

    engine::Handle<engine::VehicleController> car;
    glm::vec3 lastGroundPos{0.0f};   ///< x and z of the last position on the ground; y is 0
    float lastAirborneDelta = 0.0f;  ///< metres of the current flight already reported
    float driftPoints = 0.0f;

    /// Reports TotalAirborne in whole metres of horizontal flight since the car left the ground.
    void UpdateAirborne();
    /// Adds this frame's drift points (`dt` seconds) and reports Drift once a whole point is due.
    void UpdateDrift(float dt);
    /// Both, in that order.
    void UpdateC(float dt);
};

}  // namespace baton
