#pragma once
// The base of every behaviour attached to a scene object. A component is owned
// by its GameObject (added with GameObject::AddComponent) and overrides the
// callbacks it needs. The engine calls them in this order:
//   Awake        once, when the object is first active in the hierarchy
//   OnEnable     whenever the component becomes enabled on an active object
//   Start        once, before the first FixedUpdate/Update it takes part in
//   FixedUpdate  every fixed step; Update and LateUpdate every frame (while
//                enabled on an active object, after Start)
//   OnDisable    when it stops being enabled or its object is deactivated
//   OnDestroy    once, when it or its object is destroyed (if it was awoken)
// An exception escaping a callback is logged and ends that callback only.
// The constructor runs before the component is attached: do not touch
// GetGameObject() there, use Awake.

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace engine {

class Collider;
class GameObject;
class Scene;
class Transform;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    Scene* GetScene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return isOn; }

    /// Shortcuts to the owner's component lookups.
    template <typename T>
    T* GetComponent() const;

    /// Runs `routine` up to its first wait, then resumes it every frame after Update.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle) { routines.Stop(handle); }
    void StopAllRoutines() { routines.StopAll(); }

    /// Calls Start on every component enabled since the last call (called by the Loop).
    static void RunPendingStarts();

private:
    friend class GameObject;
    friend class Scene;

    /// Brings the callbacks up to date with the owner's activity.
    void Refresh();
    void Kill();
    bool CanUpdate() const { return isOn && started && Alive(); }

    GameObject* owner = nullptr;
    RoutineRunner routines;
    bool enabled = true;
    bool awoken = false;
    bool isOn = false;
    bool started = false;
    bool startQueued = false;
};

}  // namespace engine

// Lets users of this header call GetComponent<T> (defined in GameObject.h).
#include "platform/core/GameObject.h"
