/*
 * Turns flight and tyre slip into whole units of chore progress, frame by frame. Flight is
 * measured from the last grounded position and drift is summed over the wheels and over time; both
 * keep their running totals in the module between frames.
 */
#include "vehicles/network/ChoreCarModule.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/track/RaceChores.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace baton {

namespace {

glm::vec3 Flat(const glm::vec3& p) { return glm::vec3(p.x, 0.0f, p.z); }

// A wheel in the air or on hard ground drifts; soft ground (grass, sand) does not count.
bool CountsForDrift(const engine::WheelCollider& wheel) {
    const auto hit = wheel.GetGroundHit();
    return !hit || hit->surface == engine::SurfaceKind::Hard;
}

}  // namespace

ChoreCarModule::ChoreCarModule(engine::VehicleController& c)
    : car(&c), lastGroundPos(Flat(c.GetTransform().Position())) {}

void ChoreCarModule::UpdateAirborne() {
    const engine::VehicleController* c = car.Get();
    if (!c) return;
    const glm::vec3 here = Flat(c->GetTransform().Position());
    // A deactivated car counts as grounded, so a wreck in the air earns no flight.
    if (c->AnyWheelGrounded() || c->Deactivated()) {
        lastGroundPos = here;
        lastAirborneDelta = 0.0f;
        return;
    }
    // This is the straight line from the take-off point, not the path flown: moving back toward
    // that point makes due negative and reports nothing.
    const float dist = glm::distance(lastGroundPos, here);
    const float due = dist - lastAirborneDelta;
    if (due <= 1.0f) return;
    RaceChores::Perform(DailyChoresTypes::TotalAirborne, int(due));
    lastAirborneDelta = dist;
}

void ChoreCarModule::UpdateDrift(float dt) {
    const engine::VehicleController* c = car.Get();
    if (!c) return;
    float sum = 0.0f;
    for (const engine::VehicleWheel& wheel : c->Wheels()) {
        const engine::WheelCollider* collider = wheel.collider.Get();
        if (!collider || !CountsForDrift(*collider)) continue;
        // A slip of 4.5 gives (4.5 - 2) / 5 = 0.5; four such wheels over 0.02 s add 4 * 0.5 * 0.02
        // * 10 = 0.4 points.
        sum += glm::clamp((collider->CombinedSlip() - kDriftSlip) / kDriftSlipRange, 0.0f, 1.0f);
    }
    driftPoints += sum * dt * kDriftRate;
    if (driftPoints < 1.0f) return;
    RaceChores::Perform(DailyChoresTypes::Drift, int(driftPoints));
    driftPoints = 0.0f;
}

void ChoreCarModule::UpdateC(float dt) {
    UpdateAirborne();
    UpdateDrift(dt);
}

}  // namespace baton
