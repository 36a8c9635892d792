/*
 * Drives the cycle of rounds and attempts that stunt events share. BeginEvent opens the first
 * round; from then on the derived event's scoring moves things along, through StartResetSequence
 * for another attempt, or EndRound followed by StartNewRound for the next round. That order
 * matters: EndRound stores the score and advances `round`, which StartNewRound tests to choose
 * between preparing a round and ending the game.
 */
#include "stunts/session/StuntPointsController.h"

#include <numeric>

#include "data/AnalyticsHelper.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/Log.h"
#include "race/RoundHudController.h"

namespace baton {

StuntPointsController::StuntPointsController() { instance = this; }

StuntPointsController::~StuntPointsController() {
    // A newer event may already have made itself the instance, so only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

void StuntPointsController::OnLanding(const glm::vec3&) {}

void StuntPointsController::OnCarFell() {
    // Before the controls were taken away nothing has been scored yet: the player simply
    // tries the same attempt again.
    if (activeMode || gameOver || !resetCallback) return;
    resetCallback();
}

int StuntPointsController::TotalScores() const { return std::accumulate(roundScores.begin(), roundScores.end(), 0); }

void StuntPointsController::BeginEvent(ResetCallback callback) {
    resetCallback = std::move(callback);
    roundScores.clear();
    StartNewRound();
    AnalyticsHelper::SendLevelStart(LevelName());
}

void StuntPointsController::StartNewRound() {
    HideHud();
    // `round` counts from 0: with rounds = 3, rounds 0 to 2 are played and the call made with
    // round 3 ends the game.
    if (round > rounds - 1) {
        EndGame();
        return;
    }
    if (RoundHudController* hud = roundHudController.Get()) {
        hud->ShowRound(round + 1, rounds);
        hud->ShowTry(1, allowedTryNum);
    }
    tryNum = 0;
    roundTotal = 0;
    PrepareRound();
    // ResetCor shows tryNum + 1, so tryNum must be zeroed before this; the first round starts
    // without a reset.
    if (round > 0) StartResetSequence();
    engine::log::Info("Start new round {}", round);
}

void StuntPointsController::StartResetSequence() {
    if (!gameOver) StartRoutine(ResetCor());
}

engine::Routine StuntPointsController::ResetCor() {
    if (RoundHudController* hud = roundHudController.Get()) hud->ShowTry(tryNum + 1, allowedTryNum);
    OnResetBegin();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    OnResetEnd();
    if (resetCallback) resetCallback();
}

void StuntPointsController::EndRound() {
    // roundTotal keeps its value here; StartNewRound zeroes it, unless the game ends.
    roundScores.push_back(roundTotal);
    ++round;
}

void StuntPointsController::EndGame() {
    gameOver = true;
    engine::log::Info("Done {}", TotalScores());
    if (WindowManager* windows = windowManager.Get()) windows->Open(WindowID::StuntResults, true);
    AnalyticsHelper::SendLevelClear(LevelName());
}

void StuntPointsController::HideHud() {
    if (RoundHudController* hud = roundHudController.Get()) hud->HideAll();
}

void StuntPointsController::ShowResult(int cur) {
    if (RoundHudController* hud = roundHudController.Get()) hud->ShowResult(cur);
}

void StuntPointsController::ShowResult(int cur, int total) {
    if (RoundHudController* hud = roundHudController.Get()) hud->ShowResult(cur, total);
}

}  // namespace baton
