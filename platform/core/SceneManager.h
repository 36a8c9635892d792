#pragma once
// Keeps the loaded scenes and builds scenes by name. Scenes are registered with
// a builder (a function that creates the scene's objects); loading makes a new
// Scene and runs the builder. The manager owns every loaded scene.
//
// LoadScene replaces every loaded scene except the persistent one (objects
// given to DontDestroyOnLoad). Asked for inside a frame, it happens at the end
// of that frame, so no scene disappears under running code. LoadSceneAsync
// advances its progress over a few frames up to 0.9, waits there while
// activation is not allowed, then builds the scene (replacing the others unless
// additive) and completes. Main thread only.

#include "platform/core/Scene.h"
#include "platform/core/SceneLoadOperation.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Name of the scene that holds the DontDestroyOnLoad objects.
    static constexpr std::string_view kPersistentSceneName = "DontDestroyOnLoad";
    /// Frames a background load takes to reach 0.9.
    static constexpr int kLoadFrames = 3;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// The most recently created manager that is still alive (the game's one).
    static SceneManager* Current();

    void RegisterScene(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;

    /// Loads `name` alone (see above). False, with a logged error, for an unknown name.
    bool LoadScene(const std::string& name);
    /// Starts a background load; never null (an unknown name gives a failed operation).
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, bool additive = true);
    /// Destroys a loaded scene (at the end of the frame when inside one). False when not loaded.
    bool UnloadScene(const std::string& name);
    /// Unloads at the end of the current frame; the operation completes then.
    std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(const std::string& name);

    /// The scene new objects belong to by default; null before any load.
    Scene* ActiveScene() const { return active; }
    bool SetActiveScene(const std::string& name);
    Scene* GetScene(std::string_view name) const;
    /// Loaded scenes in load order (the persistent scene first once it exists).
    std::vector<Scene*> Scenes() const;
    /// Lookups over every loaded scene, in load order (see Scene for each).
    GameObject* Find(std::string_view objectName) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& scene : scenes) {
            const auto inScene = scene->FindObjectsOfType<T>(includeInactive);
            found.insert(found.end(), inScene.begin(), inScene.end());
        }
        return found;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& scene : scenes) {
            if (T* found = scene->FindObjectOfType<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Keeps `object`'s whole hierarchy (from its root) alive across LoadScene.
    void DontDestroyOnLoad(GameObject* object);
    /// Makes an empty scene without a builder (tests, tools).
    Scene& CreateScene(const std::string& name);

    /// Advances background operations and carries out deferred loads (called by the Loop at the end of a frame).
    void EndOfFrame();

private:
    struct Pending {
        std::shared_ptr<SceneLoadOperation> operation;
        bool additive = true;
        bool unload = false;
        int framesLoaded = 0;
    };

    /// False, with a logged error, for a name without a builder.
    bool CheckRegistered(const std::string& name) const;
    /// The loaded scene, or nullptr with a logged error.
    Scene* FindLoaded(const std::string& name) const;
    std::shared_ptr<SceneLoadOperation> Queue(const std::string& name, bool additive, bool unload, int framesLoaded);
    Scene& Build(const std::string& name, bool additive);
    void Remove(Scene* scene);
    void RemoveAllButPersistent();
    bool Advance(Pending& pending);
    void Complete(SceneLoadOperation& operation);

    std::map<std::string, Builder, std::less<>> builders;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<Pending> pending;
    Scene* active = nullptr;
};

}  // namespace engine
