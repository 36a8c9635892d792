/*
 * Turns changes to a scene object into callbacks on its components and keeps the lists that the
 * scene's frames walk. An activation change is pushed down through the children, because an
 * object's effective flag depends on its parent's. Destruction takes two steps: KillComponents
 * kills the components, and SweepComponents later frees those no longer alive.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Guard.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene(&scene), name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    activeSelf = active;
    RefreshActivation();
}

void GameObject::SetLayer(int value) {
    if (layer == value) {
        return;
    }
    layer = value;
    transform.TellLayerWatchers();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t componentPhases) {
    Participate(componentPhases);
    // Stays valid after the move below, because only the unique_ptr changes hands and not the
    // component. The component is listed before Refresh, so callbacks run from there can already
    // find it through GetComponent.
    Component& added = *component;
    added.owner = this;
    for (const Phase phase : {kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase}) {
        if ((componentPhases & phase) != 0) {
            PhaseComponents(phase).push_back(&added);
        }
    }
    components.push_back(std::move(component));
    if (Alive()) {
        added.Refresh();
    }
}

void GameObject::Participate(std::uint8_t reasons) {
    // Keeps only the bits not yet registered: with participating 2 and reasons 6, added is 4, so
    // the scene is told of each reason once.
    const auto added = static_cast<std::uint8_t>(reasons & ~participating);
    if (added == 0) {
        return;
    }
    participating |= added;
    scene->Enlist(*this, added);
}

void GameObject::RefreshActivation() {
    const Transform* parent = transform.Parent();
    const bool parentActive = parent == nullptr || parent->GetGameObject().activeInHierarchy;
    const bool now = Alive() && !destroying && activeSelf && parentActive;
    const bool was = activeInHierarchy;
    // Stored before the callbacks run, so a component that asks ActiveInHierarchy() there sees the
    // new state.
    activeInHierarchy = now;
    ForEachComponent([&](Component& c) {
        if (was && !now) {
            c.StopAllRoutines();  // routines end when their object goes inactive
        }
        c.Refresh();
    });
    const auto children = transform.Children();  // callbacks may re-parent
    for (Transform* child : children) {
        child->GetGameObject().RefreshActivation();
    }
}

void GameObject::KillComponents() {
    // Set first, so that a RefreshActivation triggered while components are being killed computes
    // this object as inactive.
    destroying = true;
    destroyRequested = true;
    ForEachComponent([](Component& c) { c.Kill(); });
    activeInHierarchy = false;
}

bool GameObject::SweepComponents() {
    const auto before = components.size();
    // The phase lists hold raw pointers to components owned by the main list, so they are cleaned
    // first; afterwards Alive() would read freed memory.
    for (auto& listed : phaseComponents) {
        std::erase_if(listed, [](const Component* c) { return !c->Alive(); });
    }
    std::erase_if(components, [](const auto& c) { return !c->Alive(); });
    return components.size() != before;
}

void GameObject::SendTriggerEnter(Collider& other) {
    ForEachComponent([&](Component& c) {
        if (c.IsActiveAndEnabled()) {
            detail::Guarded("OnTriggerEnter", name, [&] { c.OnTriggerEnter(other); });
        }
    });
}

void GameObject::SendTriggerExit(Collider& other) {
    ForEachComponent([&](Component& c) {
        if (c.IsActiveAndEnabled()) {
            detail::Guarded("OnTriggerExit", name, [&] { c.OnTriggerExit(other); });
        }
    });
}

void GameObject::SendCollisionEnter(const Collision& collision) {
    ForEachComponent([&](Component& c) {
        if (c.IsActiveAndEnabled()) {
            detail::Guarded("OnCollisionEnter", name, [&] { c.OnCollisionEnter(collision); });
        }
    });
}

void GameObject::SendCollisionExit(const Collision& collision) {
    ForEachComponent([&](Component& c) {
        if (c.IsActiveAndEnabled()) {
            detail::Guarded("OnCollisionExit", name, [&] { c.OnCollisionExit(collision); });
        }
    });
}

}  // namespace engine
