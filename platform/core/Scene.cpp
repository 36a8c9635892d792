/*
 * Owns a set of game objects, walks them for each frame phase and tears them down in two steps.
 * KillTree ends an object and moves it from its slot to the graveyard, leaving a null slot so the
 * other indices hold; Sweep later closes the gaps, renumbers and frees the memory, and FreeDead
 * allows that only when nothing is busy. Each phase has its own list of handles to the objects it
 * visits, which Tidy brings back to creation order before a walk. Destroy only queues a request,
 * and FlushDestroyed carries it out.
 */
#include "platform/core/Scene.h"

#include "platform/core/Guard.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() {
    // Runs while the members are still whole, so teardown callbacks and object destructors can use
    // the scene.
    DestroyAll();
    graveyard.clear();
}

GameObject* Scene::CreateObject(std::string objectName, GameObject* parent) {
    if (parent != nullptr && parent->GetScene() != this) {
        return parent->GetScene()->CreateObject(std::move(objectName), parent);
    }
    auto object = std::make_unique<GameObject>(*this, std::move(objectName));
    GameObject* raw = object.get();
    // The index must match the object's slot: KillTree and Release find the owning pointer through
    // it.
    raw->sceneIndex = objects.size();
    objects.push_back(std::move(object));
    if (parent != nullptr) {
        raw->transform.Link(&parent->GetTransform());
        raw->RefreshActivation();
    }
    return raw;
}

GameObject* Scene::Find(std::string_view objectName) const {
    const auto slash = objectName.find('/');
    if (slash != std::string_view::npos) {
        // For "car/body/wheel" each root named "car" is tried in turn with the rest, "body/wheel",
        // until one has it.
        for (GameObject* root : Roots()) {
            if (root->Name() != objectName.substr(0, slash)) {
                continue;
            }
            if (Transform* found = root->GetTransform().Find(objectName.substr(slash + 1))) {
                return &found->GetGameObject();
            }
        }
        return nullptr;
    }
    for (const auto& o : objects) {
        if (o && o->Alive() && o->Name() == objectName) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects) {
        if (o && o->Alive() && o->GetTransform().Parent() == nullptr) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> live;
    for (const auto& o : objects) {
        if (o && o->Alive()) {
            live.push_back(o.get());
        }
    }
    return live;
}

std::size_t Scene::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [](const auto& o) { return o && o->Alive(); }));
}

void Scene::Destroy(GameObject* object) {
    if (object != nullptr && object->Alive()) {
        object->destroyRequested = true;
        pendingObjects.emplace_back(object);
    }
}

void Scene::Destroy(Component* component) {
    if (component != nullptr && component->Alive()) {
        pendingComponents.emplace_back(component);
    }
}

void Scene::DestroyImmediate(GameObject* object) {
    if (object == nullptr || !object->Alive() || object->destroying) {
        return;
    }
    // A request queued here may outlast the object's move to another scene; the scene that now
    // owns it must do the work, since sceneIndex refers to that scene's slots.
    if (object->GetScene() != this) {
        object->GetScene()->DestroyImmediate(object);
        return;
    }
    KillTree(*object);
    FreeDead();
}

void Scene::DestroyImmediate(Component* component) {
    if (component == nullptr || !component->Alive()) {
        return;
    }
    component->Kill();
    component->GetScene()->dirty = true;
    component->GetScene()->FreeDead();
}

void Scene::DestroyAll() {
    // Holds off Sweep, so the root pointers collected below stay valid while callbacks destroy
    // objects.
    detail::BusyScope busy;
    for (GameObject* root : Roots()) {
        KillTree(*root);
    }
    pendingObjects.clear();
    pendingComponents.clear();
}

void Scene::KillTree(GameObject& object) {
    object.KillComponents();
    const auto children = object.GetTransform().Children();
    for (Transform* child : children) {
        if (!child->GetGameObject().destroying) {
            KillTree(child->GetGameObject());
        }
    }
    object.transform.Unlink();
    object.MarkObjectDead();
    // Looked up only now, because callbacks in the teardown above may have added objects and moved
    // the vector's storage.
    auto& slot = objects[object.sceneIndex];
    graveyard.push_back(std::move(slot));
    dirty = true;
    MarkUntidy(object.participating);
}

void Scene::Adopt(GameObject& root) {
    Scene* from = root.GetScene();
    if (from == this) {
        return;
    }
    root.transform.Unlink();
    std::vector<std::unique_ptr<GameObject>> moved;
    from->Release(root, moved);
    from->MarkUntidy(kEveryReason);
    for (auto& object : moved) {
        object->scene = this;
        object->sceneIndex = objects.size();
        GameObject& adopted = *object;
        // Release lists a parent before its children, and appending in that order gives each a
        // new, higher index here.
        objects.push_back(std::move(object));
        Enlist(adopted, adopted.participating);
        MarkUntidy(adopted.participating);  // the object may come back to a scene that still lists it
    }
    root.RefreshActivation();
}

void Scene::Enlist(GameObject& object, std::uint8_t reasons) {
    for (std::size_t i = 0; i < visitors.size(); ++i) {
        // Bit i of reasons selects list i: reasons of 5 enlists the object in lists 0 and 2.
        if ((reasons & (1u << i)) == 0) {
            continue;
        }
        Visitors& list = visitors[i];
        if (!list.objects.empty()) {
            const GameObject* last = list.objects.back().Get();
            // Appending keeps the order only if the last object sits in an earlier slot; a dead
            // last entry cannot be compared, so the list is marked for tidying then as well.
            list.untidy = list.untidy || last == nullptr || last->sceneIndex > object.sceneIndex;
        }
        list.objects.emplace_back(&object);
    }
}

void Scene::MarkUntidy(std::uint8_t reasons) {
    for (std::size_t i = 0; i < visitors.size(); ++i) {
        if ((reasons & (1u << i)) != 0) {
            visitors[i].untidy = true;
        }
    }
}

void Scene::Tidy(Visitors& list) {
    // A walk steps through the list by index, so reordering it meanwhile would skip or repeat
    // objects. The flag stays set, and the next walk that starts outside any other tidies the
    // list.
    if (!list.untidy || walks > 0) {
        return;
    }
    list.untidy = false;
    auto& listed = list.objects;
    // Must come before the sort, which dereferences the handles and compares indices that mean
    // something only within this scene.
    std::erase_if(listed, [this](const Handle<GameObject>& h) { return !h || h->GetScene() != this; });
    const auto order = [](const Handle<GameObject>& a, const Handle<GameObject>& b) {
        return a->sceneIndex < b->sceneIndex;
    };
    std::stable_sort(listed.begin(), listed.end(), order);
    // An object listed twice has one index, so sorting has put its copies side by side.
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
}

void Scene::Release(GameObject& object, std::vector<std::unique_ptr<GameObject>>& into) {
    into.push_back(std::move(objects[object.sceneIndex]));
    dirty = true;
    for (Transform* child : object.GetTransform().Children()) {
        Release(child->GetGameObject(), into);
    }
}

template <typename F>
void Scene::ForEachObject(std::uint8_t reason, F&& call) {
    Visitors& list = VisitorsFor(reason);
    Tidy(list);
    detail::BusyScope busy;
    ++walks;
    const auto count = list.objects.size();  // objects enlisted meanwhile join next frame
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* o = list.objects[i].Get();
        // An earlier callback in this walk may have destroyed, deactivated or moved this object.
        if (o != nullptr && o->GetScene() == this && o->ActiveInHierarchy()) {
            call(*o);
        }
    }
    --walks;
}

void Scene::RunPhase(void (Component::*callback)(), GameObject::Phase phase, std::string_view phaseName) {
    ForEachObject(phase, [&](GameObject& o) {
        o.ForEachComponentIn(phase, [&](Component& c) {
            if (c.CanUpdate()) {
                detail::Guarded(phaseName, o.Name(), [&] { (c.*callback)(); });
            }
        });
    });
}

void Scene::RunFixedUpdate() { RunPhase(&Component::FixedUpdate, GameObject::kFixedUpdatePhase, "FixedUpdate"); }

void Scene::RunUpdate() { RunPhase(&Component::Update, GameObject::kUpdatePhase, "Update"); }

void Scene::RunLateUpdate() { RunPhase(&Component::LateUpdate, GameObject::kLateUpdatePhase, "LateUpdate"); }

void Scene::RunRoutines() {
    ForEachObject(GameObject::kRoutines, [](GameObject& o) {
        o.ForEachComponent([](Component& c) {
            if (!c.routines.Empty()) {
                c.routines.ResumeDue();
            }
        });
    });
}

void Scene::FlushDestroyed() {
    // Destroying may queue more destruction (OnDestroy calling Destroy): drain it all.
    while (!pendingObjects.empty() || !pendingComponents.empty()) {
        auto components = std::move(pendingComponents);
        pendingComponents.clear();
        for (auto& handle : components) {
            DestroyImmediate(handle.Get());
        }
        auto objectsToGo = std::move(pendingObjects);
        pendingObjects.clear();
        for (auto& handle : objectsToGo) {
            // A handle whose object died earlier in the drain reads null, which DestroyImmediate
            // ignores, so a duplicate request has no effect.
            DestroyImmediate(handle.Get());
        }
    }
}

void Scene::FreeDead() {
    if (dirty && !detail::BusyScope::Busy()) {
        Sweep();
    }
}

void Scene::Sweep() {
    dirty = false;
    std::erase_if(objects, [](const auto& o) { return o == nullptr; });
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Closing the gaps keeps the relative order, so visitor lists that were sorted stay sorted
        // under the new numbers.
        objects[i]->sceneIndex = i;
        objects[i]->SweepComponents();
    }
    // Freeing the dead may run destructors that destroy more; take the list first.
    auto dead = std::move(graveyard);
    graveyard.clear();
}

}  // namespace engine
