#pragma once
// The progress of a background scene load or unload started through the
// SceneManager. Shared between the manager and the caller; read it every frame.

#include "platform/core/Event.h"

#include <string>

namespace engine {

class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return sceneName; }
    /// 0..1. A load stops at 0.9 until activation is allowed; 1 once done.
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    /// True when the operation could not run (unknown scene); it is then done at once.
    bool Failed() const { return failed; }
    bool AllowSceneActivation() const { return allowActivation; }
    /// While false, a finished load waits at 0.9 without building the scene.
    void SetAllowSceneActivation(bool allow) { allowActivation = allow; }

    /// Raised once, when the operation is done (after the scene is active).
    Event<SceneLoadOperation&> Completed;

    /// Marks an operation that could not run: failed and done (used by the SceneManager).
    void SetFailed() {
        failed = true;
        done = true;
    }

private:
    friend class SceneManager;
    std::string sceneName;
    float progress = 0.0f;
    bool done = false;
    bool failed = false;
    bool allowActivation = true;
};

}  // namespace engine
