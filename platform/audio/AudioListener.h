#pragma once
/// The ears of the game: put one on the camera. Every frame it gives the audio system the
/// object's position, facing and velocity (from its motion), which is where placed sounds
/// are heard from. With several listeners the one enabled last is heard.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    /// The listener in use, or null.
    static AudioListener* Current() { return current_; }

    ~AudioListener() override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static inline AudioListener* current_ = nullptr;
    glm::vec3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
};

}  // namespace engine
