/*
 * Scores a long jump by waiting for a landing flag and measuring the spot in the start platform's
 * frame. CalculateScores fits the sensor and starts CalcScoresCor, which sleeps until OnLanding or
 * OnCarFell sets isLanded. carLost then decides whether landPos is read at all, since it may still
 * hold an earlier jump's spot.
 */
#include "stunts/longjump/LongJumpController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "stunts/longjump/LongJumpLandingTrigger.h"
#include "stunts/session/StuntController.h"

namespace baton {

void LongJumpController::Init(ResetCallback callback) { BeginEvent(std::move(callback)); }

void LongJumpController::CalculateScores() {
    engine::log::Info("CalculateScores");
    if (activeMode || gameOver) return;
    activeMode = true;
    carLost = false;
    StuntController* session = StuntController::Instance();
    engine::GameObject* car = session ? session->CarObject() : nullptr;
    if (car) {
        auto* sensor = car->AddComponent<LongJumpLandingTrigger>();
        sensor->stuntPointsController = this;
        sensor->floorLayer = floorLayer;
    } else {
        // Nothing can touch down: the jump is over at once and scores nothing.
        engine::log::Error("The long jump has no car to measure; the jump scores 0");
        carLost = true;
        // Set here because no sensor exists to do it; otherwise CalcScoresCor would wait forever.
        isLanded = true;
    }
    StartRoutine(CalcScoresCor());
}

engine::Routine LongJumpController::CalcScoresCor() {
    HideHud();
    co_await engine::WaitUntil([this] { return isLanded; });
    roundTotal += carLost ? 0 : DistanceScore(landPos);
    ShowResult(roundTotal);
    co_await engine::WaitSeconds(2.0);
    EndRound();
    StartNewRound();
    activeMode = false;
}

int LongJumpController::DistanceScore(const glm::vec3& position) const {
    const engine::GameObject* platform = platformStartTr.Get();
    if (!platform) return 0;
    const engine::Transform& start = platform->GetTransform();
    // Undoing the rotation puts the offset on the platform's own axes: at yaw 90, a landing 37.8 m
    // toward +x and 5 m aside gives local.z 37.8, which scores 37.
    const glm::vec3 local = glm::inverse(start.Rotation()) * (position - start.Position());
    const float forward = std::clamp(local.z, 0.0f, std::numeric_limits<float>::max());
    // As a float the largest int rounds up to 2147483648, so the >= below catches the values the
    // cast could not hold.
    constexpr float kLargest = static_cast<float>(std::numeric_limits<int>::max());
    return forward >= kLargest ? std::numeric_limits<int>::max() : static_cast<int>(std::trunc(forward));
}

void LongJumpController::OnLanding(const glm::vec3& position) {
    landPos = position;
    isLanded = true;
}

void LongJumpController::OnCarFell() {
    if (!activeMode) {
        StuntPointsController::OnCarFell();
        return;
    }
    // A fall while the result is still showing must not wipe a jump already measured.
    if (isLanded) return;
    engine::log::Info("The car left the scene before it touched down; the jump scores 0");
    carLost = true;
    isLanded = true;
}

}  // namespace baton
