/*
 * Drives the lifecycle callbacks from a few flags. Refresh compares the wanted state with isOn,
 * fires Awake, OnEnable or OnDisable on a change, and queues the first Start in a list shared by
 * all scenes, which RunPendingStarts drains. Kill runs the closing callbacks and then marks the
 * component dead.
 */
#include "platform/core/Component.h"

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <vector>

namespace engine {
namespace {

// Components waiting for their Start, across every scene.
std::vector<Handle<Component>>& PendingStarts() {
    static std::vector<Handle<Component>> pending;
    return pending;
}

}  // namespace

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner->GetTransform(); }

Scene* Component::GetScene() const { return owner->GetScene(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    Refresh();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!Alive() || !owner->ActiveInHierarchy()) {
        log::Error("Routine not started: {} is inactive or destroyed", owner->Name());
        return {};
    }
    owner->Participate(GameObject::kRoutines);
    return routines.Start(std::move(routine));
}

void Component::Refresh() {
    if (!Alive() || owner == nullptr) {
        return;
    }
    const bool objectActive = owner->ActiveInHierarchy();
    if (objectActive && !awoken) {
        awoken = true;
        detail::Guarded("Awake", owner->Name(), [this] { Awake(); });
    }
    // Everything is checked again because Awake may have disabled, deactivated or destroyed this
    // component.
    const bool on = Alive() && objectActive && enabled && owner->ActiveInHierarchy();
    if (on == isOn) {
        return;
    }
    // Set before the callback, so a nested Refresh, as from SetEnabled inside OnEnable, compares
    // against the new state.
    isOn = on;
    if (!on) {
        detail::Guarded("OnDisable", owner->Name(), [this] { OnDisable(); });
        return;
    }
    detail::Guarded("OnEnable", owner->Name(), [this] { OnEnable(); });
    if (!started && !startQueued) {
        startQueued = true;
        PendingStarts().push_back(Handle<Component>(this));
    }
}

void Component::Kill() {
    if (!Alive()) {
        return;
    }
    if (isOn) {
        isOn = false;
        detail::Guarded("OnDisable", owner->Name(), [this] { OnDisable(); });
    }
    routines.StopAll();
    if (awoken) {
        detail::Guarded("OnDestroy", owner->Name(), [this] { OnDestroy(); });
    }
    MarkDead();
    // OnDestroy runs while the component is still alive and may have started routines, so they are
    // stopped once more.
    routines.StopAll();
}

void Component::RunPendingStarts() {
    // Taken out of the shared list first: a Start that enables other components queues them for
    // the next call instead of growing the list being walked.
    auto batch = std::move(PendingStarts());
    PendingStarts().clear();
    for (auto& handle : batch) {
        Component* c = handle.Get();
        if (c == nullptr) {
            continue;
        }
        // Cleared even when Start is skipped, so a component disabled in the meantime is queued
        // again on its next enable.
        c->startQueued = false;
        if (c->isOn && !c->started) {
            c->started = true;
            detail::Guarded("Start", c->owner->Name(), [c] { c->Start(); });
        }
    }
}

}  // namespace engine
