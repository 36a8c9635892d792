/*
 * Hands the pose and velocity of the listener enabled last to the audio system in LateUpdate,
 * while other listeners return early.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

AudioListener::~AudioListener() {
    if (current_ == this) current_ = nullptr;
}

void AudioListener::OnEnable() {
    current_ = this;
    // Forgetting the old position makes the first update after enabling report zero velocity, so a
    // move made while disabled causes no Doppler jump.
    hasLastPosition_ = false;
}

void AudioListener::OnDisable() {
    if (current_ == this) current_ = nullptr;
}

void AudioListener::LateUpdate() {
    if (current_ != this) return;
    const Transform& t = GetTransform();
    const glm::vec3 position = t.Position();
    const float dt = Time::UnscaledDeltaTime();
    ListenerSettings listener;
    listener.position = position;
    listener.velocity = hasLastPosition_ && dt > 0.0f ? (position - lastPosition_) / dt : glm::vec3(0.0f);
    listener.forward = t.Forward();
    listener.up = t.Up();
    lastPosition_ = position;
    hasLastPosition_ = true;
    AudioSystem::Instance().SetListener(listener);
}

}  // namespace engine
