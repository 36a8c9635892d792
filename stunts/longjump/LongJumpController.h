#pragma once
/// LongJumpController: the long-jump event. One jump per round: when the controls are taken away
/// a LongJumpLandingTrigger is fitted to the car; the score of the round is the distance from
/// the start platform to where the car first touches down, measured along the platform's
/// forward axis (sideways offsets do not count), in whole metres, never below 0. The score shows
/// for 2 s, then the next round respawns the car; after the last round the results window opens.
///
/// A car that falls below the scene during a jump never touches down: its jump scores 0 and the
/// event goes on (see OnCarFell).
#include <glm/vec3.hpp>

#include "platform/core/Handle.h"
#include "stunts/session/StuntPointsController.h"

namespace baton {

class LongJumpController : public StuntPointsController {
public:
    /// Physics layer of the landing ground, handed to the sensor.
    int floorLayer = 0;
    /// The start platform: origin and direction of the measurement (rotation only; its scale
    /// plays no part).
    engine::Handle<engine::GameObject> platformStartTr;

    void Init(ResetCallback callback) override;
    /// Logs "CalculateScores"; ignored while a jump is scored or after the game; else fits the
    /// sensor to the car and starts the scoring.
    void CalculateScores() override;
    void OnLanding(const glm::vec3& position) override;
    /// During a jump: the jump is over with score 0. Before the controls went: a fresh try.
    void OnCarFell() override;
    std::string LevelName() const override { return "LongJump"; }

    bool IsLanded() const { return isLanded; }
    const glm::vec3& LandPos() const { return landPos; }
    /// Whole metres from the platform to `position` along its forward axis, at least 0.
    int DistanceScore(const glm::vec3& position) const;

protected:
    void PrepareRound() override { isLanded = false; }
    void OnResetEnd() override { activeMode = false; }

private:
    engine::Routine CalcScoresCor();

    bool isLanded = false;
    bool carLost = false;
    glm::vec3 landPos{0.0f};
};

}  // namespace baton
