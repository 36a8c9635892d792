#pragma once
// The engine's view of a collider: a component the physics layer implements.
// Trigger and collision callbacks name the other collider through this base so
// game code can react to contacts without knowing the physics library.

#include "platform/core/Component.h"

namespace engine {

class Collider : public Component {
public:
    /// A trigger reports enter/exit and never pushes back.
    virtual bool IsTrigger() const = 0;
};

}  // namespace engine
