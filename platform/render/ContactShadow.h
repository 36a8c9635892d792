#pragma once
// A soft dark ellipse on the ground under an object, so cars do not float.

#include "platform/core/Component.h"

namespace engine {

/// Drawn as a horizontal blob centred on its object, in the object's xz plane
/// (put it on a child at ground height, e.g. under the wheels).
class ContactShadow : public Component {
public:
    ContactShadow();
    ~ContactShadow() override;

    float halfWidth = 1.0f;   ///< metres along the object's x axis
    float halfLength = 2.0f;  ///< metres along the object's z axis
    float opacity = 0.6f;     ///< 0..1 darkness at the centre
};

}  // namespace engine
