#pragma once
/// MoveCameraOptions: one designer-placed camera spot of the menu, for one window.
#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace baton {

struct MoveCameraOptions {
    /// Object whose world position and rotation the camera takes; required.
    engine::GameObject* target = nullptr;
    /// Progress of an animated move per second (3: about a third of a second).
    float speed = 3.0f;
    /// True places the camera at once.
    bool instant = false;
    /// Run when the camera has arrived at this spot.
    std::vector<std::function<void()>> startAction;
    /// Run when the camera leaves this spot for another window's spot.
    std::vector<std::function<void()>> endAction;
};

}  // namespace baton
