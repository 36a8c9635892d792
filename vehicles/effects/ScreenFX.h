#pragma once
// The full-screen wasted look while the local car is exploded: switches the
// camera's post-processing layer on and off.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/PostProcessLayer.h"

namespace baton {

class ScreenFX : public engine::Component {
public:
    /// The camera's post layer (scene wiring; a missing one makes both calls no-ops).
    engine::Handle<engine::PostProcessLayer> postProcessLayer;

    void EnableWasted() { Switch(true); }
    void DisableWasted() { Switch(false); }

private:
    void Switch(bool on) {
        if (engine::PostProcessLayer* layer = postProcessLayer.Get()) {
            layer->SetEnabled(on);
        }
    }
};

}  // namespace baton
