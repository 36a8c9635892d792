/*
 * Keeps the loaded scenes and replaces them without pulling them from under running code. Loads
 * and unloads asked for while a frame is busy, and the asynchronous ones, go into a queue that
 * EndOfFrame advances one step per call; otherwise the change happens at once. Both routes end in
 * Build, which creates a scene and runs its registered builder, or in Remove, which destroys one.
 * At most one scene is active, and the persistent scene survives the loads that replace the
 * others.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Guard.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {
namespace {

SceneManager*& CurrentManager() {
    static SceneManager* current = nullptr;
    return current;
}

// An operation that could not start: done at once.
std::shared_ptr<SceneLoadOperation> FailedOperation(const std::string& name) {
    auto operation = std::make_shared<SceneLoadOperation>(name);
    operation->SetFailed();
    return operation;
}

}  // namespace

SceneManager::SceneManager() { CurrentManager() = this; }

SceneManager::~SceneManager() {
    while (!scenes.empty()) {
        // Scenes go before the registration is cleared, so teardown callbacks can still call
        // Current.
        Remove(scenes.back().get());
    }
    if (CurrentManager() == this) {
        CurrentManager() = nullptr;
    }
}

SceneManager* SceneManager::Current() { return CurrentManager(); }

void SceneManager::RegisterScene(std::string name, Builder builder) { builders[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders.find(name) != builders.end(); }

bool SceneManager::CheckRegistered(const std::string& name) const {
    if (!IsRegistered(name)) {
        log::Error("Scene '{}' is not registered", name);
        return false;
    }
    return true;
}

Scene* SceneManager::FindLoaded(const std::string& name) const {
    Scene* scene = GetScene(name);
    if (scene == nullptr) {
        log::Error("Scene '{}' is not loaded", name);
    }
    return scene;
}

std::shared_ptr<SceneLoadOperation> SceneManager::Queue(const std::string& name, bool additive, bool unload,
                                                        int framesLoaded) {
    auto operation = std::make_shared<SceneLoadOperation>(name);
    pending.push_back({operation, additive, unload, framesLoaded});
    return operation;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!CheckRegistered(name)) {
        return false;
    }
    if (detail::BusyScope::Busy()) {
        // Inside a frame: replace the scenes once the frame's code has run.
        Queue(name, false, false, kLoadFrames);
        // True means accepted: the frame count was queued as already full, so the next EndOfFrame
        // builds the scene with no loading delay.
        return true;
    }
    Build(name, false);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, bool additive) {
    return CheckRegistered(name) ? Queue(name, additive, false, 0) : FailedOperation(name);
}

bool SceneManager::UnloadScene(const std::string& name) {
    Scene* scene = FindLoaded(name);
    if (scene == nullptr) {
        return false;
    }
    if (detail::BusyScope::Busy()) {
        Queue(name, false, true, 0);
        return true;
    }
    Remove(scene);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return FindLoaded(name) != nullptr ? Queue(name, false, true, 0) : FailedOperation(name);
}

bool SceneManager::SetActiveScene(const std::string& name) {
    Scene* scene = FindLoaded(name);
    if (scene == nullptr) {
        return false;
    }
    active = scene;
    return true;
}

Scene* SceneManager::GetScene(std::string_view name) const {
    for (const auto& scene : scenes) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

GameObject* SceneManager::Find(std::string_view objectName) const {
    for (const auto& scene : scenes) {
        if (GameObject* found = scene->Find(objectName)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::Scenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes) {
        loaded.push_back(scene.get());
    }
    return loaded;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || !object->Alive()) {
        return;
    }
    Scene* persistent = GetScene(kPersistentSceneName);
    if (persistent == nullptr) {
        // Placed at the front, so that scenes.back() is an ordinary scene whenever one is loaded,
        // and Remove picks that as the next active one.
        scenes.insert(scenes.begin(), std::make_unique<Scene>(std::string(kPersistentSceneName)));
        persistent = scenes.front().get();
    }
    // The whole tree moves: passing a child takes its root and all siblings along.
    persistent->Adopt(object->GetTransform().Root().GetGameObject());
}

Scene& SceneManager::CreateScene(const std::string& name) {
    scenes.push_back(std::make_unique<Scene>(name));
    if (active == nullptr) {
        active = scenes.back().get();
    }
    return *scenes.back();
}

void SceneManager::EndOfFrame() {
    // Builders may start new operations: those wait for the next frame.
    auto current = std::move(pending);
    pending.clear();
    std::vector<Pending> unfinished;
    for (auto& p : current) {
        if (!Advance(p)) {
            unfinished.push_back(std::move(p));
        }
    }
    // Older operations go back ahead of those queued during this pass, which keeps the order of
    // requests.
    pending.insert(pending.begin(), unfinished.begin(), unfinished.end());
}

bool SceneManager::Advance(Pending& p) {
    auto& operation = *p.operation;
    if (p.unload) {
        // The scene may have gone since the request; the operation still completes.
        if (Scene* scene = GetScene(operation.SceneName())) {
            Remove(scene);
        }
        Complete(operation);
        return true;
    }
    if (p.framesLoaded < kLoadFrames) {
        // With a kLoadFrames of 3, successive calls report 0.3, 0.6 and 0.9, and the fourth builds
        // the scene if activation is allowed.
        ++p.framesLoaded;
        operation.progress = static_cast<float>(0.9 * p.framesLoaded / kLoadFrames);
        return false;
    }
    if (!operation.allowActivation) {
        return false;
    }
    Build(operation.SceneName(), p.additive);
    Complete(operation);
    return true;
}

void SceneManager::Complete(SceneLoadOperation& operation) {
    operation.progress = 1.0f;
    operation.done = true;
    detail::Guarded("Completion", operation.SceneName(), [&] { operation.Completed.Invoke(operation); });
}

Scene& SceneManager::Build(const std::string& name, bool additive) {
    if (!additive) {
        RemoveAllButPersistent();
    }
    scenes.push_back(std::make_unique<Scene>(name));
    // Scenes are held by pointer, so this reference stays valid if the builder adds scenes and the
    // vector grows.
    Scene& scene = *scenes.back();
    // An additive scene takes over only when no scene is active or just the persistent one is.
    if (!additive || active == nullptr || active->Name() == kPersistentSceneName) {
        active = &scene;
    }
    // The name must be registered, or find returns end; LoadScene and LoadSceneAsync check this
    // before they build or queue.
    const auto builder = builders.find(name)->second;  // a copy: the builder may register scenes
    detail::Guarded("Scene builder", name, [&] { builder(scene); });
    return scene;
}

void SceneManager::RemoveAllButPersistent() {
    for (Scene* scene : Scenes()) {
        if (scene->Name() != kPersistentSceneName) {
            Remove(scene);
        }
    }
}

void SceneManager::Remove(Scene* scene) {
    // DestroyAll holds a busy scope, so a LoadScene or UnloadScene called from OnDestroy is queued
    // instead of changing the list here.
    scene->DestroyAll();
    // Searched after DestroyAll, as callbacks may have inserted a scene, for example through
    // DontDestroyOnLoad.
    const auto found = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene; });
    // Taken out of the list and replaced as active before it is freed, so code run by its
    // destructor no longer finds it.
    auto owned = std::move(*found);
    scenes.erase(found);
    if (active == scene) {
        active = scenes.empty() ? nullptr : scenes.back().get();
    }
    owned.reset();
}

}  // namespace engine
