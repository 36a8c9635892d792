#include "race/fleet/BotSessionScope.h"

#include "platform/core/Loop.h"
#include "race/session/StandardNetGame.h"

namespace baton {

void BotSessionScope::Awake() {
    if (engine::Loop* loop = engine::Loop::Current())
        beforePhysics = loop->AddFixedStepHook([this](float) { Enter(); });
}

void BotSessionScope::Start() { StartRoutine(EnterEveryFrame()); }

void BotSessionScope::Enter() const { IRaceSession::current = session.Get(); }

void BotSessionScope::OnDestroy() {
    beforePhysics.Reset();
    if (IRaceSession::current == session.Get()) IRaceSession::current = nullptr;
}

// Routines run scene by scene, in the order of their objects: this one comes first in its scene.
engine::Routine BotSessionScope::EnterEveryFrame() {
    for (;;) {
        Enter();
        co_await engine::NextFrame();
    }
}

}  // namespace baton
