#pragma once
/// The interface's own sound: a click for every button pressed, in every scene. Lives beside
/// the music player, which keeps it across scene loads.
#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace baton {

class InterfaceSounds : public engine::Component {
public:
    float clickVolume = 0.6f;  ///< 0..1

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription clicks;
};

}  // namespace baton
