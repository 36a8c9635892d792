#pragma once
// A scene: a named set of scene objects, owned by it. Objects are created with
// CreateObject and destroyed with Destroy (at the end of the frame) or
// DestroyImmediate (at once; its memory is freed once no callback or frame is
// running, so a component may destroy its own object safely). Scenes are made
// and dropped by the SceneManager; the Loop runs their phases.

#include "platform/core/GameObject.h"

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }

    /// A new active object at the parent's origin (a root when `parent` is
    /// nullptr). With a parent of another scene the object goes to that scene.
    GameObject* CreateObject(std::string objectName, GameObject* parent = nullptr);

    /// The first object named `objectName` (active or not), in creation order.
    /// A path "a/b/c" names a root object "a" and descendants below it.
    GameObject* Find(std::string_view objectName) const;
    /// Objects without a parent, in creation order.
    std::vector<GameObject*> Roots() const;
    /// Live objects in creation order.
    std::vector<GameObject*> Objects() const;
    std::size_t ObjectCount() const;

    /// Every live component of type T (on active objects unless `includeInactive`).
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& o : objects) {
            if (o && o->Alive() && (includeInactive || o->ActiveInHierarchy())) {
                o->CollectComponents(found);
            }
        }
        return found;
    }

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects) {
            if (o && o->Alive() && (includeInactive || o->ActiveInHierarchy())) {
                if (T* found = o->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    /// Destroys the object and its children at the end of the frame.
    void Destroy(GameObject* object);
    /// Destroys the component at the end of the frame.
    void Destroy(Component* component);
    /// Destroys now: OnDisable and OnDestroy run, handles read null, the object
    /// leaves the hierarchy.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    /// Destroys every object now (used when the scene is unloaded).
    void DestroyAll();

    // Called by the Loop -------------------------------------------------------
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    /// Carries out the Destroy requests of this frame.
    void FlushDestroyed();
    /// Frees the memory of destroyed objects, unless a callback or frame is running.
    void FreeDead();

    /// Moves `root` and its descendants into this scene (it leaves its parent).
    void Adopt(GameObject& root);

private:
    friend class GameObject;

    /// The objects a frame visits for one reason (a phase, or routines), in creation order.
    struct Visitors {
        std::vector<Handle<GameObject>> objects;
        bool untidy = false;
    };
    Visitors& VisitorsFor(std::uint8_t reason) { return visitors[static_cast<std::size_t>(std::countr_zero(reason))]; }
    /// Adds `object` to those visited for each of `reasons` (GameObject::Participate bits).
    void Enlist(GameObject& object, std::uint8_t reasons);
    void MarkUntidy(std::uint8_t reasons);
    /// Drops dead and departed objects from the visited ones and restores creation order.
    void Tidy(Visitors& list);
    /// Calls `call` on each active object of this scene visited for `reason`.
    template <typename F>
    void ForEachObject(std::uint8_t reason, F&& call);
    void RunPhase(void (Component::*callback)(), GameObject::Phase phase, std::string_view phaseName);
    void KillTree(GameObject& object);
    void Release(GameObject& object, std::vector<std::unique_ptr<GameObject>>& into);
    void Sweep();

    std::string name;
    std::vector<std::unique_ptr<GameObject>> objects;  // slots of moved or dead objects are null
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<Handle<GameObject>> pendingObjects;
    std::vector<Handle<Component>> pendingComponents;
    bool dirty = false;
    /// The objects a frame visits, for each reason (the Phase bits, then kRoutines) in the order
    /// of its bit: most objects of a track (its scenery) have no callback to run and no routine,
    /// and most that have take part in one phase or two, so each walk visits only what it runs.
    std::array<Visitors, 4> visitors;
    static constexpr std::uint8_t kEveryReason = 0xF;
    int walks = 0;  // walks of `visitors` under way
};

}  // namespace engine
