#pragma once
/// SceneLoader: the component of a loading scene. It loads the next scene in the background
/// (added to the loaded ones), shows the progress on a bar and a percentage label, fades its own
/// overlay out and then unloads its own scene.
///
/// The shown progress moves towards the load's progress at most lerpSpeed per second, so the bar
/// always runs to full before the overlay fades, even when the scene loads in one frame (about
/// 2 s with the defaults, then about 1 s of fade). Bar, label and overlay are scene data and
/// optional; the component must not sit on the overlay's object (hiding it would stop the load
/// routine). Seconds are scaled game time.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Subscription.h"

namespace engine {
class SceneLoadOperation;
namespace ui {
class CanvasGroup;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace baton {

class SceneLoader : public engine::Component {
public:
    /// Progress bar; its fill amount (0..1) shows the progress.
    engine::ui::Image* loadingFill = nullptr;
    /// The progress as a percentage ("%" alone at 0, "100%" when full).
    engine::ui::Label* loadingPercent = nullptr;
    /// Scene to load.
    std::string sceneName;
    /// The loading scene itself, unloaded at the end.
    std::string thisSceneName;
    /// Start loading by itself, `delay` seconds after start.
    bool loadOnStart = false;
    /// How fast the shown progress may move, per second.
    float lerpSpeed = 0.5f;
    /// How fast the overlay's alpha falls, per second.
    float fadeSpeed = 1.0f;
    /// Seconds to wait after start before loading.
    float delay = 0.1f;
    /// The overlay that fades out and is then hidden.
    engine::ui::CanvasGroup* fadeGroup = nullptr;

    /// Waits `delay`, then runs the load sequence when loadOnStart is set.
    void Start() override;
    /// Runs the load sequence at once (for a button).
    void LoadScene();
    /// Completion of the background load: makes sceneName the active scene and stops listening.
    void SetActiveScene(engine::SceneLoadOperation& operation);

private:
    engine::Routine StartSequence();
    engine::Routine LoadSequence();
    void ShowProgress(float t);

    engine::Subscription completion;
};

}  // namespace baton
