#pragma once
/// A flag to collect: shows notCollectedGo while active and collectedGo once taken.
/// The local player's car takes it (reporting the CollectFlags daily chore); other
/// players' cars pass through. Flags are per client and not restored in the scene.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace baton {

class FlagTrigger : public engine::Component {
public:
    engine::Handle<engine::GameObject> collectedGo;
    engine::Handle<engine::GameObject> notCollectedGo;

    bool IsActive() const { return isActive; }
    void SetIsActive(bool value);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool isActive = true;
};

}  // namespace baton
