#pragma once
// Gives identical scenery pieces different tints by where they stand: sets the
// float "_ColorShift" = shift + (distance from the world origin, m) x shiftScale
// on every mesh renderer of the object and its children (inactive included),
// through each renderer's own property block.

#include "platform/core/Component.h"

namespace baton {

class SetMaterialColorShift : public engine::Component {
public:
    float shiftScale = 1.0f;  ///< per metre of distance from the origin
    float shift = 0.0f;

    void Start() override { SetShift(); }
    void SetShift();
};

}  // namespace baton
