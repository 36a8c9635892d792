#pragma once
/// StuntTargetsController: what the two target events (bowling pins, dart-board pieces) share on
/// top of the round and attempt cycle. The designer's targets (`pinsRB`) are templates: when the
/// event starts they are hidden and one fresh set of copies per round is made from them, hidden
/// too. A round shows its own set and takes what is left of the previous one away; an attempt
/// scores the targets it brought down and removes them, so the next attempt aims at the rest.
///
/// Scoring an attempt (the event's CalcScoresCor) first waits for the car to slow below
/// kCountSpeed, then counts, then hands its points to EndAttempt. A camera swings over to the
/// targets cameraLerpDelay seconds after the controls were taken away, unless the car slowed
/// down before that.
///
/// `Target` is the component the event scores on each target object (a rigid body for a pin, a
/// DartBoardRb for a board piece).
#include <cstddef>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "stunts/session/StuntController.h"
#include "stunts/session/StuntPointsController.h"
#include "stunts/targets/TargetCopier.h"
#include "vehicles/cameras/CameraLerpCtrl.h"

namespace baton {

template <class Target>
class StuntTargetsController : public StuntPointsController {
public:
    using TargetList = std::vector<engine::Handle<Target>>;

    /// The count starts once the car is slower than this, m/s.
    static constexpr float kCountSpeed = 18.0f;

    // ---- designer settings ----------------------------------------------------------
    /// The targets as placed in the scene; templates, hidden when the event starts. Their
    /// number is the second number of the round's result notice.
    TargetList pinsRB;
    /// Swings over to the targets; optional.
    engine::Handle<CameraLerpCtrl> cameraLerpCtrl;
    /// Seconds after the controls were taken away before the camera swings over.
    float cameraLerpDelay = 3.0f;

    /// Hides the templates, makes every round's set, starts round 0.
    void Init(ResetCallback callback) override {
        MakeRoundSets();
        BeginEvent(std::move(callback));
    }

    /// Ignored after the game; otherwise scores the attempt and (re)starts the camera sequence.
    void CalculateScores() override {
        if (gameOver) return;
        activeMode = true;
        carLost = false;
        StartRoutine(CalcScoresCor());
        StopRoutine(camCor);
        camCor = StartRoutine(CameraLerpCor());
    }

    /// During an attempt the car is past slowing down: the count goes on without it. Before the
    /// controls were taken away the attempt starts again.
    void OnCarFell() override {
        if (!activeMode) {
            StuntPointsController::OnCarFell();
            return;
        }
        carLost = true;
    }

    /// One set of copies per round, made in Init.
    const std::vector<TargetList>& RoundPins() const { return roundPins; }
    /// The current round's targets not yet scored (empty before the first round).
    const TargetList& Pins() const { return current < roundPins.size() ? roundPins[current] : none; }

protected:
    /// The parent of a template's copies (nullptr: the top level of the scene).
    virtual engine::GameObject* CopyParent(Target& target) const = 0;
    /// Called with a round's fresh copies (same order as the templates) before they are shown.
    virtual void OnRoundCopied(const TargetList& /*copies*/) {}
    /// Waits for the car, counts, and finishes with EndAttempt.
    virtual engine::Routine CalcScoresCor() = 0;

    /// Takes away what is left of the previous round's set and shows this round's.
    void PrepareRound() override {
        for (auto& target : PinsOfRound()) DestroyTarget(target.Get());
        PinsOfRound().clear();
        current = static_cast<std::size_t>(round);
        for (auto& target : PinsOfRound()) Show(target.Get(), true);
    }

    void OnResetBegin() override {
        if (CameraLerpCtrl* camera = cameraLerpCtrl.Get()) camera->DoReset();
    }

    /// Goes on once the car is slower than kCountSpeed (or gone, or fallen off the scene).
    engine::WaitUntil CarSlowedDown() const {
        return engine::WaitUntil([this] { return carLost || CarSpeed() < kCountSpeed; });
    }

    /// Stops the camera sequence: a car that slowed down in time keeps the normal camera.
    void StopCamera() { StopRoutine(camCor); }

    /// Removes from this round's targets (walking from the last to the first) every one that
    /// `counts`, destroying it; gives the sum of `points` over the removed ones.
    template <class Counts, class Points>
    int TakeCounted(Counts counts, Points points) {
        TargetList& targets = PinsOfRound();
        int sum = 0;
        for (std::size_t i = targets.size(); i-- > 0;) {
            Target* target = targets[i].Get();
            if (!target || !counts(*target)) continue;
            sum += points(*target);
            DestroyTarget(target);
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return sum;
    }

    /// Adds the attempt's `points` to the round and shows it. With targets left the round total
    /// shows for `leftShowSeconds` ("{total}" when `totalOnlyWhileLeft`, else "{total}/{count}")
    /// and the next attempt follows while the round has attempts left; otherwise (no target
    /// left, after "{total}/{count}" for 2 s, or no attempt left) the round ends.
    engine::Routine EndAttempt(int points, bool totalOnlyWhileLeft, double leftShowSeconds) {
        roundTotal += points;
        const int count = static_cast<int>(pinsRB.size());
        if (!Pins().empty()) {
            engine::log::Info("Total {}", points);
            totalOnlyWhileLeft ? ShowResult(roundTotal) : ShowResult(roundTotal, count);
            co_await engine::WaitSeconds(leftShowSeconds);
            HideHud();
            ++tryNum;
            if (tryNum <= allowedTryNum - 1) {
                StartResetSequence();
                activeMode = false;
                co_return;
            }
        } else {
            ShowResult(roundTotal, count);
            co_await engine::WaitSeconds(2.0);
        }
        EndRound();
        StartNewRound();
        activeMode = false;
    }

private:
    TargetList& PinsOfRound() { return current < roundPins.size() ? roundPins[current] : none; }

    void MakeRoundSets() {
        roundPins.clear();
        for (int r = 0; r < rounds; ++r) {
            TargetList& copies = roundPins.emplace_back();
            for (auto& handle : pinsRB) {
                Target* target = handle.Get();
                if (!target) continue;
                engine::GameObject& templateObject = target->GetGameObject();
                templateObject.SetActive(false);
                engine::GameObject* copy = TargetCopier::Copy(templateObject, CopyParent(*target));
                if (copy) copies.push_back(copy->template GetComponent<Target>());
            }
            OnRoundCopied(copies);
        }
    }

    engine::Routine CameraLerpCor() {
        if (!activeMode) co_return;
        co_await engine::WaitSeconds(cameraLerpDelay);
        if (!activeMode) co_return;
        if (CameraLerpCtrl* camera = cameraLerpCtrl.Get()) camera->OnCameraTrigger();
    }

    static float CarSpeed() {
        StuntController* session = StuntController::Instance();
        engine::VehicleController* car = session ? session->Car() : nullptr;
        engine::Rigidbody* body = car ? car->CachedRigidbody() : nullptr;
        return body ? glm::length(body->Velocity()) : 0.0f;
    }

    static void Show(Target* target, bool shown) {
        if (target) target->GetGameObject().SetActive(shown);
    }

    static void DestroyTarget(Target* target) {
        if (!target) return;
        engine::GameObject& object = target->GetGameObject();
        object.SetActive(false);
        if (engine::Scene* scene = object.GetScene()) scene->Destroy(&object);
    }

    std::vector<TargetList> roundPins;
    TargetList none;
    std::size_t current = static_cast<std::size_t>(-1);
    engine::RoutineHandle camCor;
    bool carLost = false;
};

}  // namespace baton
