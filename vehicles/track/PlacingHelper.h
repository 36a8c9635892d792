#pragma once
/// Design-time tool that sets its object down on the surface below it: casts straight
/// down from castDisplace above the object (after lifting the object 3 m + castDisplace
/// out of its own way), then stands the object on the hit with its up along the surface
/// normal, its forward kept along the surface, surfaceDisplace metres above it. Over
/// empty space it logs "No hits found: <name>" and the object stays lifted.
#include "platform/core/Component.h"

namespace baton {

class PlacingHelper : public engine::Component {
public:
    float surfaceDisplace = 0.1f;  ///< metres
    float castDisplace = 0.1f;     ///< metres

    /// True when a surface was found.
    bool Place();
};

}  // namespace baton
