/*
 * Runs a routine that starts a background load, moves the bar after it, fades the overlay and
 * unloads the loading scene. Start and LoadScene both lead into LoadSequence, the first after a
 * delay and only with loadOnStart. The new scene is made active from the load's completion event,
 * apart from the routine's own steps through bar and fade.
 */
#include "race/SceneLoader.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {
namespace {

/// Moves `from` towards `to` by at most `maxStep`, never past it.
float MoveTowards(float from, float to, float maxStep) {
    // Landing on the target exactly avoids swinging around it: 0.98 towards 1 with a step of 0.05
    // gives 1, not 1.03.
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

/// The share of the load done: the engine reports at most 0.9 until the scene activates.
float LoadShare(const engine::SceneLoadOperation& operation) {
    // A reported 0.45 becomes 0.5, and 0.9 already counts as full.
    return std::clamp(operation.Progress() / 0.9f, 0.0f, 1.0f);
}

}  // namespace

void SceneLoader::Start() { StartRoutine(StartSequence()); }

void SceneLoader::LoadScene() { StartRoutine(LoadSequence()); }

void SceneLoader::SetActiveScene(engine::SceneLoadOperation&) {
    if (auto* manager = engine::SceneManager::Current()) manager->SetActiveScene(sceneName);
    completion.Reset();
}

engine::Routine SceneLoader::StartSequence() {
    co_await engine::WaitSeconds(delay);
    if (loadOnStart) co_await LoadSequence();
}

engine::Routine SceneLoader::LoadSequence() {
    engine::SceneManager* manager = engine::SceneManager::Current();
    if (!manager) {
        engine::log::Error("Scene loader: no scene manager to load '{}'", sceneName);
        co_return;
    }
    const auto operation = manager->LoadSceneAsync(sceneName, true);
    if (operation->Failed()) {
        engine::log::Error("Scene loader: scene '{}' cannot be loaded", sceneName);
        co_return;
    }
    // The subscription is kept in a member so that SetActiveScene can end it once the load
    // completes.
    completion = operation->Completed.Subscribe([this](engine::SceneLoadOperation& op) { SetActiveScene(op); });
    float t = 0.0f;
    while (t < 0.99f) {
        t = MoveTowards(t, LoadShare(*operation), lerpSpeed * engine::Time::DeltaTime());
        ShowProgress(t);
        co_await engine::NextFrame();
    }
    // From here t is the overlay's alpha, no longer the progress.
    t = 1.0f;
    while (true) {
        t = MoveTowards(t, 0.0f, fadeSpeed * engine::Time::DeltaTime());
        if (fadeGroup) fadeGroup->SetAlpha(t);
        if (t <= 0.01f) break;
        co_await engine::NextFrame();
    }
    if (fadeGroup) fadeGroup->GetGameObject().SetActive(false);
    // Comes last because it unloads the loader's own scene; a step added after it could not count
    // on the bar, label or overlay.
    manager->UnloadSceneAsync(thisSceneName);
}

void SceneLoader::ShowProgress(float t) {
    if (loadingFill) loadingFill->SetFillAmount(t);
    if (loadingPercent) loadingPercent->SetText(engine::format::Percent(t * 100.0f));
}

}  // namespace baton
