#include "menus/CarMenuRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace baton {

void CarMenuRotate::SetDelta(glm::vec2 delta) {
    TurnAboutUp(-delta.x * rotationMtl);
    const float dt = engine::Time::DeltaTime();
    if (dt > 0.0f) RecordSample(-delta.x / dt);
    MakeModelInert();
}

void CarMenuRotate::MakeModelInert() {}

}  // namespace baton
