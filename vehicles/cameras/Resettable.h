#pragma once
/// Resettable: a scene part that a stunt session prepares once and puts back to its start state
/// before every further attempt (the stunt cameras). The session keeps a list of them and calls
/// Init() on each, in list order, when the scene starts, and DoReset() on each, in list order,
/// every time it respawns the car.
///
/// How an event uses it: an event that adds a camera move of its own (or any part that must be
/// rewound between attempts) hands it to the session's `resettables` list while it builds its
/// scene objects; it never calls Init or DoReset itself except on a camera it drives directly
/// (a lerp camera that swings to the targets is reset by its event at the start of a reset).
#include "platform/core/Component.h"

namespace baton {

class Resettable : public engine::Component {
public:
    /// Called once, when the session starts.
    virtual void Init() = 0;
    /// Called before every further attempt: back to the state Init left.
    virtual void DoReset() = 0;
};

}  // namespace baton
