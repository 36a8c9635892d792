#pragma once
/// WindowCameraModule: moves the menu camera to a designer-placed spot whenever a window opens in
/// one of the listed managers. Windows without a spot leave the camera where it is.
///
/// Each frame of an animated move interpolates from where the camera is now towards the spot
/// (position by the clamped progress, rotation by spherical interpolation), so the camera eases
/// in quickly and settles exactly on the spot in the frame the progress reaches 1. A new opening
/// stops the move in progress; a stopped move never runs its start actions.
///
/// The managers, the camera and the spots belong to the scene.
#include <vector>

#include "data/SerializableDictionary.h"
#include "menus/framework/MoveCameraOptions.h"
#include "menus/framework/WindowID.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Subscription.h"

namespace baton {

class WindowManager;

class WindowCameraModule : public engine::Component {
public:
    /// Managers whose openings move the camera.
    std::vector<WindowManager*> windowManagers;
    /// The camera spot of each window that has one.
    SerializableDictionary<WindowID, MoveCameraOptions> moveCameraOptions;
    /// The menu camera's object.
    engine::GameObject* cam = nullptr;
    /// The options of the last move started, or none.
    const MoveCameraOptions* prevOption = nullptr;

    /// Subscribes to EOnOpen of every listed manager.
    void Start() override;
    /// Unsubscribes from all of them.
    void OnDestroy() override;

    /// Whether a camera move is running now.
    bool IsMoving() const { return move.Running(); }

private:
    void OnWindowOpened(WindowID windowId);
    engine::Routine MoveCamera(WindowID windowId);
    static void Run(const std::vector<std::function<void()>>& actions);

    std::vector<engine::Subscription> subscriptions;
    engine::RoutineHandle move;
};

}  // namespace baton
