#pragma once
/// StuntPointsController: the rules of one stunt event, and the round and attempt cycle every
/// event shares. An event has `rounds` rounds of up to `allowedTryNum` attempts; each finished
/// round appends its score to RoundScoresList(), and after the last one the results window
/// (WindowID::StuntResults) opens through `windowManager`.
///
/// How an event uses it (LongJumpController, BowlingController, DartController):
/// - Derive, give LevelName() ("LongJump", "Bowling", "Dart") and override Init(callback) (do
///   the event's own preparation, then call BeginEvent(callback): it keeps the callback, clears
///   the scores, starts round 0 and reports the level start) and CalculateScores(), which the
///   session calls when the controls are taken away: set activeMode and start the scoring
///   sequence with StartRoutine (timed sequences are engine routines: co_await
///   engine::WaitSeconds / NextFrame / WaitUntil; keep the RoutineHandle to stop one early).
/// - The scoring sequence adds the attempt's points to roundTotal and shows them, then either
///   asks for the next attempt (++tryNum; StartResetSequence()) or ends the round with
///   EndRound(); StartNewRound(); activeMode = false. StartNewRound ends the game by itself
///   after the last round.
/// - Round preparation (bringing up this round's targets) goes in PrepareRound(); work at the
///   start of a reset (a lerp camera's DoReset) in OnResetBegin(); work just before the car is
///   respawned in OnResetEnd().
/// - The session calls OnCarFell() when the car drops below the scene; the base respawns it for
///   the same attempt before the controls were taken away and otherwise leaves the event to end
///   the attempt (an event whose scoring waits on the car must override it).
/// - The car under scoring is StuntController::Instance()->Car() (may be null between a reset
///   and the next spawn).
///
/// Designer settings are public so the scene builder can set them; the run-time state is
/// protected and readable through the accessors. Instance() is the live event of the scene.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace baton {

class RoundHudController;
class WindowManager;

class StuntPointsController : public engine::Component {
public:
    using ResetCallback = std::function<void()>;

    /// The event rules of the running stunt scene, or nullptr.
    static StuntPointsController* Instance() { return instance; }

    StuntPointsController();
    ~StuntPointsController() override;

    // ---- designer settings ----------------------------------------------------------
    int rounds = 3;
    /// Attempts per round.
    int allowedTryNum = 2;
    /// Round, attempt and result notices; optional.
    engine::Handle<RoundHudController> roundHudController;
    /// Opens the results window after the last round; optional.
    engine::Handle<WindowManager> windowManager;

    // ---- what the session calls ---------------------------------------------------------
    /// Prepares the event and starts round 0; `callback` respawns the car.
    virtual void Init(ResetCallback callback) = 0;
    /// The controls were taken away: score the attempt.
    virtual void CalculateScores() = 0;
    /// The car touched down at `position` (world); only the long jump listens.
    virtual void OnLanding(const glm::vec3& position);
    /// The car fell below the scene (see the top of this file).
    virtual void OnCarFell();
    /// "LongJump", "Bowling" or "Dart": the level name of the analytics events.
    virtual std::string LevelName() const = 0;

    // ---- state ---------------------------------------------------------------------
    const std::vector<int>& RoundScoresList() const { return roundScores; }
    int TotalScores() const;
    int Round() const { return round; }
    int TryNum() const { return tryNum; }
    int RoundTotal() const { return roundTotal; }
    bool ActiveMode() const { return activeMode; }
    bool GameOver() const { return gameOver; }

protected:
    /// Keeps `callback`, clears the scores, starts round 0 and sends the level start.
    void BeginEvent(ResetCallback callback);
    /// Hides the HUD; after the last round ends the game, otherwise shows "Round r/n" and
    /// "Attempt 1/n", zeroes tryNum and roundTotal, prepares the round, starts the reset
    /// sequence from the second round on and logs "Start new round {round}".
    void StartNewRound();
    /// Starts the reset sequence unless the game is over.
    void StartResetSequence();
    /// Shows "Attempt {tryNum + 1}/{allowedTryNum}", OnResetBegin(), two frames, OnResetEnd(),
    /// then the reset callback.
    engine::Routine ResetCor();
    /// Appends roundTotal to the scores and moves to the next round.
    void EndRound();
    /// Sets gameOver, logs "Done {total}", opens the results window (history kept), sends the
    /// level clear.
    void EndGame();

    virtual void PrepareRound() {}
    virtual void OnResetBegin() {}
    virtual void OnResetEnd() {}

    /// HUD helpers that skip a missing HUD.
    void HideHud();
    void ShowResult(int cur);
    void ShowResult(int cur, int total);

    int roundTotal = 0;
    int round = 0;
    int tryNum = 0;
    std::vector<int> roundScores;
    ResetCallback resetCallback;
    bool activeMode = false;
    bool gameOver = false;

private:
    static inline StuntPointsController* instance = nullptr;
};

}  // namespace baton
