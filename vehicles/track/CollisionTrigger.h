#pragma once
/// A designer-wired trigger: raises enterEvents when a collider whose own object lies
/// on carLayer enters it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace baton {

class CollisionTrigger : public engine::Component {
public:
    engine::Event<> enterEvents;
    int carLayer = 3;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace baton
