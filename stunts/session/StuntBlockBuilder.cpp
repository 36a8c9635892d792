/*
 * Creates a box object from a StuntBlock: pose, layer, a mesh of its own and, on request, a
 * collider. The boxes made by one builder share its single white material, as their colours are
 * written into the mesh vertices.
 */
#include "stunts/session/StuntBlockBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "race/track/MeshWriter.h"

namespace baton {

StuntBlockBuilder::StuntBlockBuilder()
    : material(std::make_shared<engine::Material>("StuntBlock", engine::ShadingModel::Lit, glm::vec4(1.0f))) {}

glm::quat StuntBlockBuilder::RotationOf(float yaw, float pitch) {
    const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
    // The pitch is applied first, in the block's own frame, then the yaw. A positive turn about x
    // would lower the +z end, hence the minus: pitch 30 on a 10 m long block lifts that end's
    // centre 2.5 m.
    return turn * glm::angleAxis(glm::radians(-pitch), glm::vec3(1.0f, 0.0f, 0.0f));
}

engine::GameObject* StuntBlockBuilder::Build(engine::GameObject& parent, const StuntBlock& block, int layer,
                                             bool solid) const {
    engine::GameObject* object = parent.GetScene()->CreateObject(block.name, &parent);
    object->GetTransform().SetPositionAndRotation(block.position, RotationOf(block.yaw, block.pitch));
    object->SetLayer(layer);
    MeshWriter mesh(block.name);
    // Box takes half extents while the collider below takes the full size, so the two coincide.
    mesh.Box(glm::mat4(1.0f), block.size * 0.5f, glm::vec4(block.color, 1.0f));
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh.Finish());
    renderer->SetSharedMaterial(material);
    if (solid) object->AddComponent<engine::BoxCollider>()->SetSize(block.size);
    return object;
}

}  // namespace baton
