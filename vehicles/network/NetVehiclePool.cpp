/*
 * Builds race vehicles on this client for network objects of registered models and removes them
 * when the service drops those objects. Attach must come before Register, which refuses to work
 * without a client. The callbacks handed to the client lead to Create and Remove, which keep the
 * map from view id to vehicle in step with the scene.
 */
#include "vehicles/network/NetVehiclePool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/net/NetClient.h"
#include "vehicles/network/MultiplayerCarController.h"
#include "vehicles/network/VehicleState.h"

#include <cmath>

namespace baton {

namespace {

bool Sane(const engine::net::Vec3& p) {
    const float limit = VehicleState::kMaxCoordinate;
    return std::abs(p.x) <= limit && std::abs(p.y) <= limit && std::abs(p.z) <= limit;  // false for NaN too
}

// Rejects NaN, infinity and a length near zero, which Create could not normalize: (0, 0, 0, 0)
// gives 0 and fails, a unit quaternion gives 1 and passes.
bool Sane(const engine::net::Quat& q) {
    const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(length2) && length2 > 1e-6f;
}

}  // namespace

void NetVehiclePool::Attach(engine::net::NetClient& client) {
    client_ = &client;
    // The callback holds a handle instead of the bare pointer, so a call after the pool is gone
    // does nothing.
    engine::Handle<NetVehiclePool> self(this);
    client.SetObjectDestroyedHandler([self](engine::net::NetObject& object) {
        if (self) self->Remove(object);
    });
}

void NetVehiclePool::Register(const std::string& name, const Blueprint& model, VehicleType type) {
    if (!client_) return engine::log::Error("Vehicle pool: model '{}' registered before a client was attached", name);
    if (!model) return engine::log::Error("Vehicle pool: no model loaded for '{}'; its vehicles cannot be shown", name);
    engine::Handle<NetVehiclePool> self(this);
    client_->RegisterModel(name, [self, model, type](engine::net::NetObject& object) {
        if (self) self->Create(object, model, type);
    });
}

MultiplayerCarController* NetVehiclePool::Find(int32_t viewId) const {
    const auto it = vehicles_.find(viewId);
    return it == vehicles_.end() ? nullptr : it->second.Get();
}

void NetVehiclePool::Create(engine::net::NetObject& object, const Blueprint& model, VehicleType type) {
    // A repeated creation for a live vehicle is ignored; an entry whose vehicle is gone yields
    // nullptr here and is built anew.
    if (Find(object.ViewId())) return;
    const engine::net::Vec3& p = object.Position();
    const engine::net::Quat& q = object.Rotation();
    if (!Sane(p) || !Sane(q)) {
        return engine::log::Error("Vehicle {} ({}) of player {} not built: bad pose ({}, {}, {})", object.ViewId(),
                                  object.Model(), object.OwnerActorNumber(), p.x, p.y, p.z);
    }
    const glm::quat rotation = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
    MultiplayerCarController* car =
        BuildRaceVehicle(model, type, *GetScene(), glm::vec3(p.x, p.y, p.z), rotation, content);
    car->GetGameObject().SetName(object.Model() + "#" + std::to_string(object.ViewId()));
    // Entered before OnNetworkCreated, so Find already knows the vehicle during that call.
    vehicles_[object.ViewId()] = car;
    car->OnNetworkCreated(object, *client_);
}

void NetVehiclePool::Remove(engine::net::NetObject& object) {
    const auto it = vehicles_.find(object.ViewId());
    if (it == vehicles_.end()) return;
    if (MultiplayerCarController* car = it->second.Get()) {
        // The controller lets go of the network object first, while both still exist; only then is
        // its game object destroyed.
        car->OnNetworkDestroyed();
        GetScene()->Destroy(&car->GetGameObject());
    }
    vehicles_.erase(it);
}

void NetVehiclePool::OnDestroy() {
    if (client_) client_->SetObjectDestroyedHandler({});
    client_ = nullptr;
}

}  // namespace baton
