#pragma once
// The explosion of a car: a charred wreck copy thrown by physics for 5 s and an
// explosion cloud at the same pose.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "vehicles/assembly/CarResourceHandle.h"

namespace baton {

class CarExplosionController : public engine::Component {
public:
    /// Marks where the wreck appears (hidden when the controller wakes).
    engine::Handle<engine::GameObject> explodedGo;
    /// The wreck model copied at explodedGo's pose; without one nothing is thrown.
    Blueprint explodedBlueprint;
    /// The explosion cloud's particle settings (content).
    engine::ParticleSettings explosionFxBlueprint;
    /// Charred material put into every slot of the wreck copy.
    std::shared_ptr<engine::Material> explodedMat;

    static constexpr float kWreckMass = 300.0f;    ///< kg
    static constexpr float kWreckLifetime = 5.0f;  ///< seconds

    void Awake() override;
    /// Returns the wreck copy (null without a wreck model).
    engine::GameObject* Explode();
};

}  // namespace baton
