#pragma once
/// Builds the hand-placed boxes of a stunt layout (ramps, lanes, landing fields, the marks on
/// them): a drawn box with its colour in its vertices and, when solid, a static box collider on
/// the given layer. Used by the stunt scene for the section's blocks and by the event builders
/// for their own pieces.
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "race/track/StuntSection.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace baton {

class StuntBlockBuilder {
public:
    StuntBlockBuilder();

    /// The block as a child of `parent`; solid blocks collide on `layer`.
    engine::GameObject* Build(engine::GameObject& parent, const StuntBlock& block, int layer, bool solid = true) const;

    /// The world rotation of a block or pose: yaw about world up, then pitch lifting the far end.
    static glm::quat RotationOf(float yaw, float pitch = 0.0f);

private:
    std::shared_ptr<engine::Material> material;
};

}  // namespace baton
