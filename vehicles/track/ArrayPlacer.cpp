/*
 * Builds a row of objects by calling a replaceable blueprint once per index and posing what it
 * returns. The blueprint receives this object as parent; Place then sets the world pose from the
 * start transform.
 */
#include "vehicles/track/ArrayPlacer.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/assets/ModelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace baton {

ArrayPlacer::Blueprint ArrayPlacer::FromModel(std::shared_ptr<const engine::ModelAsset> model) {
    // The lambda shares ownership of the model, keeping it alive as long as the blueprint.
    return [model](engine::GameObject& parent) -> engine::GameObject* {
        return model && parent.GetScene() ? model->Instantiate(*parent.GetScene(), &parent) : nullptr;
    };
}

std::vector<engine::GameObject*> ArrayPlacer::Place() {
    std::vector<engine::GameObject*> made;
    engine::GameObject* start = startTransform.Get();
    if (!blueprint || !start) {
        engine::log::Error("ArrayPlacer on {} needs a blueprint and a start transform", GetGameObject().Name());
        return made;
    }
    const engine::Transform& s = start->GetTransform();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = blueprint(GetGameObject());
        // A failed copy leaves a gap: later copies keep their index positions, and the result is
        // shorter than count.
        if (!copy) continue;
        glm::vec3 position = s.Position() + s.TransformDirection(displace) * static_cast<float>(i);
        // With angle 180, copies 0, 1 and 2 turn by 0, 180 and 360 degrees.
        glm::quat turn = glm::angleAxis(glm::radians(angle * static_cast<float>(i)), s.Up());
        copy->GetTransform().SetPositionAndRotation(position, turn * s.Rotation());
        made.push_back(copy);
    }
    return made;
}

}  // namespace baton
