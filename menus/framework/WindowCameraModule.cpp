/*
 * Turns window openings into camera moves. An EOnOpen event reaches OnWindowOpened, which stops
 * the running routine before starting MoveCamera, so two moves never pull the camera at once.
 * prevOption carries the last chosen spot from one move to the next, so that its end actions can
 * run later.
 */
#include "menus/framework/WindowCameraModule.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace baton {

void WindowCameraModule::Start() {
    for (WindowManager* manager : windowManagers) {
        if (!manager) continue;
        subscriptions.push_back(manager->EOnOpen.Subscribe([this](WindowID id) { OnWindowOpened(id); }));
    }
}

void WindowCameraModule::OnDestroy() { subscriptions.clear(); }

void WindowCameraModule::OnWindowOpened(WindowID windowId) {
    if (move.Running()) StopRoutine(move);
    move = StartRoutine(MoveCamera(windowId));
}

engine::Routine WindowCameraModule::MoveCamera(WindowID windowId) {
    const MoveCameraOptions* options = moveCameraOptions.TryGetValue(windowId);
    // Returns before touching prevOption, so the last spot's end actions wait for the next window
    // that has a spot.
    if (!options) co_return;
    if (prevOption) Run(prevOption->endAction);
    prevOption = options;
    if (!cam || !options->target) {
        engine::log::Error("Camera spot of window {} ({}) has no camera or no target", static_cast<int>(windowId),
                           WindowIdName(windowId));
        co_return;
    }
    engine::Transform& camera = cam->GetTransform();
    const engine::Transform& target = options->target->GetTransform();
    if (options->instant) {
        camera.SetPosition(target.Position());
        camera.SetRotation(target.Rotation());
        Run(options->startAction);
        co_return;
    }
    float t = 0.0f;
    // At speed 3 with 0.1 s frames, t runs 0.3, 0.6, 0.9, 1.2. The distance left shrinks to 0.7,
    // 0.28 and 0.028 of the original, then to 0 because the last step is clamped to 1.
    do {
        t += engine::Time::DeltaTime() * options->speed;
        const float step = std::clamp(t, 0.0f, 1.0f);
        camera.SetPosition(camera.Position() + (target.Position() - camera.Position()) * step);
        camera.SetRotation(glm::slerp(camera.Rotation(), target.Rotation(), step));
        co_await engine::NextFrame();
    } while (t < 1.0f);
    // The wait precedes the loop test, so these run one frame after the camera arrives.
    Run(options->startAction);
}

void WindowCameraModule::Run(const std::vector<std::function<void()>>& actions) {
    for (const auto& action : actions) {
        if (action) action();
    }
}

}  // namespace baton
