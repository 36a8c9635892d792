#pragma once
/// The object pool of the networking service for race vehicles: registers each loaded car
/// and airplane model under its name, so that when any client of the room creates an
/// object by that name, this client builds the vehicle (RaceVehicleBuilder) at the object's
/// pose and hands it the object (MultiplayerCarController::OnNetworkCreated). When the
/// service reports the object destroyed, the vehicle goes too.
///
/// One per race scene; it takes the client's object-destroyed handler while it lives.
/// Creation data from another client is checked: a pose that is not finite or lies out of
/// bounds is logged and the vehicle is not built.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "vehicles/network/RaceVehicleBuilder.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine::net {
class NetClient;
class NetObject;
}  // namespace engine::net

namespace baton {

class NetVehiclePool : public engine::Component {
public:
    /// Shared by every vehicle the pool builds.
    RaceVehicleContent content;

    /// Serves `client` from now on (not owned; must outlive the pool or be detached first).
    void Attach(engine::net::NetClient& client);
    /// Objects of model `name` become vehicles of `type` built from `model`, those that exist
    /// already included. A null model is logged and not registered.
    void Register(const std::string& name, const Blueprint& model, VehicleType type);

    /// The vehicle of the network object `viewId`, or nullptr.
    MultiplayerCarController* Find(int32_t viewId) const;
    size_t Count() const { return vehicles_.size(); }

    void OnDestroy() override;

private:
    void Create(engine::net::NetObject& object, const Blueprint& model, VehicleType type);
    void Remove(engine::net::NetObject& object);

    engine::net::NetClient* client_ = nullptr;
    std::map<int32_t, engine::Handle<MultiplayerCarController>> vehicles_;
};

}  // namespace baton
