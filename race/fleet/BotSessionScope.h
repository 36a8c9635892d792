#pragma once
/// A vehicle finds its race session through the one session the process calls current
/// (IRaceSession::current), since a client races in one world. A bot fleet runs a world per bot in
/// one process, so each world's scene starts with this component: at the start of every phase of
/// its scene (fixed step, frame, routines, late frame) and just before its physics world steps
/// (a fixed-step hook of the loop, taken before the scene's physics takes its own), it makes its
/// own world's session the current one, and the vehicles, triggers, contacts and routines of the
/// scene that run after it reach their own race. It must be on the scene's first object, added
/// before anything of the scene uses physics.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Subscription.h"

namespace baton {

class StandardNetGame;

class BotSessionScope : public engine::Component {
public:
    engine::Handle<StandardNetGame> session;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override { Enter(); }
    void Update() override { Enter(); }
    void LateUpdate() override { Enter(); }
    void OnDestroy() override;

    /// Makes `session` current (none when it is gone).
    void Enter() const;

private:
    engine::Routine EnterEveryFrame();

    engine::Subscription beforePhysics;
};

}  // namespace baton
