/*
 * Keeps each directional light in the render registry from construction to destruction, and reads
 * its direction from the object's transform on every call.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

DirectionalLight::DirectionalLight() { RenderRegistry<DirectionalLight>::Add(this); }

DirectionalLight::~DirectionalLight() { RenderRegistry<DirectionalLight>::Remove(this); }

glm::vec3 DirectionalLight::Direction() const { return GetTransform().Forward(); }

}  // namespace engine
