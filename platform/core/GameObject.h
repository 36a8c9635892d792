#pragma once
// A scene object: a name, an active flag, a layer, a tag, one Transform and the
// components attached to it. Objects are created and owned by a Scene
// (Scene::CreateObject) and destroyed through it; a GameObject owns its
// components. Deactivating an object deactivates its children too.

#include "platform/core/Component.h"
#include "platform/core/Guard.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    /// Physics layer, 0..31 (a child keeps its own when its parent's changes).
    int Layer() const { return layer; }
    void SetLayer(int value);

    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// True once Destroy was asked for (the object goes at the end of the frame).
    bool DestroyRequested() const { return destroyRequested; }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene* GetScene() const { return scene; }
    engine::Handle<GameObject> Handle() { return engine::Handle<GameObject>(this); }

    /// Creates a component of type T and attaches it; on an active object it is
    /// awoken and enabled at once. Returns the new component (owned by this object).
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), PhasesOf<T>());
        return raw;
    }

    /// Per-frame and per-step callbacks, as bits: which ones a component type overrides.
    enum Phase : std::uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4 };
    /// The first live component of type T, or nullptr.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* found = dynamic_cast<T*>(c.get()); found && c->Alive()) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found);
        return found;
    }

    /// Searches this object, then its descendants depth first; inactive objects
    /// are skipped unless `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Transform* child : transform.Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    /// Searches this object, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
            if (T* found = t->GetGameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    /// Calls the trigger/collision callbacks of every enabled component (used by physics).
    void SendTriggerEnter(Collider& other);
    void SendTriggerExit(Collider& other);
    void SendCollisionEnter(const Collision& collision);
    void SendCollisionExit(const Collision& collision);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component, std::uint8_t componentPhases);
    /// What besides its phases the scene's frames visit an object for: routines it runs.
    static constexpr std::uint8_t kRoutines = 8;
    /// From now on the scene visits this object for `reasons` (Phase bits, kRoutines) too.
    void Participate(std::uint8_t reasons);
    /// Recomputes ActiveInHierarchy for this subtree and runs the callbacks it implies.
    void RefreshActivation();
    /// Disables and destroys every component (first step of destroying the object).
    void KillComponents();
    /// The components whose type overrides the callback of `phase`.
    std::vector<Component*>& PhaseComponents(Phase phase) {
        return phaseComponents[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(phase)))];
    }
    /// Frees the components destroyed so far; true if there were any.
    bool SweepComponents();
    /// Calls `call` on every live component present when the call began.
    template <typename F>
    void ForEachComponent(F&& call) {
        ForEachLive(components, call);
    }
    /// The same for the components whose type overrides the callback of `phase`, in their order.
    template <typename F>
    void ForEachComponentIn(Phase phase, F&& call) {
        ForEachLive(PhaseComponents(phase), call);
    }
    template <typename List, typename F>
    static void ForEachLive(const List& listed, F& call) {
        detail::BusyScope busy;
        const auto count = listed.size();  // components added meanwhile are already up to date
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = &*listed[i];
            if (c->Alive()) {
                call(*c);
            }
        }
    }
    void MarkObjectDead() { MarkDead(); }

    template <typename T>
    void CollectComponents(std::vector<T*>& found) const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->Alive()) {
                found.push_back(t);
            }
        }
    }

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) {
            return;
        }
        CollectComponents(found);
        for (Transform* child : transform.Children()) {
            child->GetGameObject().CollectInChildren(found, includeInactive);
        }
    }

    Scene* scene;
    std::string name;
    std::string tag;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyRequested = false;
    bool destroying = false;
    std::size_t sceneIndex = 0;  // slot in the owning scene's object list
    Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;
    /// The components whose type overrides each phase's callback, in `components`' order: an
    /// object with many components runs few of them in each phase.
    std::array<std::vector<Component*>, 3> phaseComponents;
    std::uint8_t participating = 0;  // the reasons its scene's frames visit it for (Participate)

    // A type that does not override a callback names it as Component's own member.
    template <typename T>
    static constexpr std::uint8_t PhasesOf() {
        using Plain = void (Component::*)();
        return (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0 : kFixedUpdatePhase) |
               (std::is_same_v<decltype(&T::Update), Plain> ? 0 : kUpdatePhase) |
               (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : kLateUpdatePhase);
    }
};

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace engine
