#pragma once
/// A test aid that fakes a lap line crossing: its button finishes the local player's
/// lap on the first finish trigger of the right kind (Finish when the local lap count
/// is even, Start when odd) through the race session, which implements IRaceLaps and
/// registers itself as IRaceLaps::current while it runs.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Subscription.h"
#include "vehicles/track/FinishMode.h"

namespace engine {
class Transform;
namespace ui {
class Button;
}
}  // namespace engine

namespace baton {

class FinishTrigger;

/// The race session's lap entry point as the test aid sees it.
class IRaceLaps {
public:
    virtual ~IRaceLaps() = default;
    virtual int LocalLapCount() const = 0;
    /// The local player crossed a line of `mode`; the next vehicle appears at `spawn`.
    virtual void OnLapFinish(FinishMode mode, engine::Transform& spawn) = 0;
    static inline IRaceLaps* current = nullptr;
};

class FinishTest : public engine::Component {
public:
    engine::Handle<engine::ui::Button> finishButton;

    void Start() override;
    void DoFinish();
    const std::vector<engine::Handle<FinishTrigger>>& Triggers() const { return triggers; }

private:
    std::vector<engine::Handle<FinishTrigger>> triggers;
    engine::Subscription click_;
};

}  // namespace baton
