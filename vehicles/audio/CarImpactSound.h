#pragma once
/// Plays a knock where a car hits something, louder the harder the hit: from minSpeed m/s of
/// closing speed (quiet) to loudSpeed m/s (full). Knocks closer together than `interval`
/// seconds are one knock, so scraping along a wall does not rattle.
#include "platform/core/Component.h"

namespace baton {

class CarImpactSound : public engine::Component {
public:
    float minSpeed = 2.5f;    ///< m/s
    float loudSpeed = 15.0f;  ///< m/s
    float interval = 0.15f;   ///< seconds

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    double lastKnock = -1.0e9;
};

}  // namespace baton
