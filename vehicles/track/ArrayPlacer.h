#pragma once
/// Design-time tool that lays out `count` copies of a blueprint as children of its
/// object: copy i sits at startTransform's position plus startTransform's local
/// `displace` x i (in world space), turned by angle x i degrees about startTransform's
/// up axis from startTransform's rotation.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class ModelAsset;
}

namespace baton {

class ArrayPlacer : public engine::Component {
public:
    /// Makes one copy of the template under `parent` and returns it (or nullptr).
    using Blueprint = std::function<engine::GameObject*(engine::GameObject& parent)>;

    Blueprint blueprint;
    engine::Handle<engine::GameObject> startTransform;
    int count = 10;
    glm::vec3 displace{0.0f, 0.0f, 1.0f};
    float angle = 180.0f;  ///< degrees

    /// A blueprint that instantiates a model template.
    static Blueprint FromModel(std::shared_ptr<const engine::ModelAsset> model);

    /// The copies made, in order.
    std::vector<engine::GameObject*> Place();
};

}  // namespace baton
