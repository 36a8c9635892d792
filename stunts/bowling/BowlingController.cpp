/*
 * Decides when a bowling attempt is over and how many pins it felled. The scoring coroutine waits
 * for the car to slow, then for the pins to come to rest, and then takes the downed ones at one
 * point apiece. Counting earlier could miss a pin that is still toppling.
 */
#include "stunts/bowling/BowlingController.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace baton {

namespace {

bool BelowScene(const engine::Rigidbody& pin) {
    StuntController* session = StuntController::Instance();
    return session && pin.GetTransform().Position().y < session->fallHeight;
}

}  // namespace

bool BowlingController::IsDown(const engine::Rigidbody& pin) {
    if (BelowScene(pin)) return true;
    const glm::vec3 axis = pin.GetTransform().Forward();
    const float length = glm::length(axis);
    if (length < 1e-6f) return false;  // no axis to lean: upright
    const float cosine = glm::dot(axis / length, glm::vec3(0.0f, 1.0f, 0.0f));
    // The cosine shrinks as the lean grows: the limit is about 0.9986, so a lean of 2 degrees
    // (0.9994) stands and 5 degrees (0.9962) is down.
    return cosine < std::cos(glm::radians(kDownAngle));
}

bool BowlingController::HasSettled(const engine::Rigidbody& pin) {
    // A pin in free fall keeps its speed, so without this test it would hold up AllSettled.
    if (BelowScene(pin)) return true;
    const glm::vec3 v = pin.Velocity();
    const glm::vec3 w = pin.AngularVelocity();
    return glm::dot(w, w) < kSettledSquared && glm::dot(v, v) < kSettledSquared;
}

bool BowlingController::AllSettled() const {
    for (const auto& handle : Pins()) {
        if (const engine::Rigidbody* pin = handle.Get(); pin && !HasSettled(*pin)) return false;
    }
    return true;
}

engine::Routine BowlingController::CalcScoresCor() {
    co_await CarSlowedDown();
    HideHud();
    StopCamera();
    co_await engine::WaitUntil([this] { return AllSettled(); });
    const int down = TakeCounted([](const engine::Rigidbody& pin) { return IsDown(pin); },
                                 [](const engine::Rigidbody&) { return 1; });
    co_await EndAttempt(down, false, 2.0);
}

}  // namespace baton
