/*
 * Moves the centre as a point and sums each axis column's absolute reach, so mirroring keeps
 * extents non-negative.
 */
#include "platform/render/Bounds.h"

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 e(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 column = glm::vec3(m[axis]) * extents[axis];
        e += glm::abs(column);
    }
    return Bounds{c, e};
}

}  // namespace engine
