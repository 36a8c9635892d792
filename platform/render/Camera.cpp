#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

Camera::Camera() { RenderRegistry<Camera>::Add(this); }

Camera::~Camera() { RenderRegistry<Camera>::Remove(this); }

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::vec3 eye = t.Position();
    // The world is left-handed (x right, y up, z forward), so are the view and projection.
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::Position() const { return GetTransform().Position(); }

}  // namespace engine
