#pragma once
/// Bots without a window, several in one process: a fleet of BotClients and one more connection
/// that stays in the service's lobby. Whenever the lobby list changes the fleet sends idle bots to
/// the rooms whose masters ask for them (BotFill), as many as the seats still free; each bot then
/// joins, races and comes back on its own. A fleet serves any number of rooms at once, each bot
/// in a world of its own.
///
/// The loop the fleet is attached to runs it: at the start of every frame it pumps the lobby
/// connection and every bot. It must be destroyed before the scene manager it builds worlds in.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Subscription.h"
#include "platform/net/NetCallbacks.h"
#include "platform/net/NetClient.h"
#include "race/fleet/BotClient.h"

namespace engine {
class Loop;
}

namespace baton {

struct BotFleetSettings {
    /// The room service (a master).
    engine::net::NetClientSettings server;
    int count = 7;
    /// Seeds the bots' names, levels, cars and skills: bot i takes seed + i.
    uint32_t seed = 1;
};

class BotFleet : public engine::net::INetCallbacks {
public:
    /// The catalogues of `content` must outlive the fleet.
    BotFleet(BotFleetSettings settings, BotWorldContent content, engine::SceneManager& scenes);
    ~BotFleet() override;
    BotFleet(const BotFleet&) = delete;
    BotFleet& operator=(const BotFleet&) = delete;

    /// Connects the lobby connection and runs the fleet at the start of every frame of `loop`.
    void Start(engine::Loop& loop);
    /// One frame: pumps the lobby connection and every bot.
    void Update();

    const std::vector<std::unique_ptr<BotClient>>& Bots() const { return bots; }
    int IdleCount() const;
    /// Bots of this fleet in, or on their way to, the room `name`.
    int BotsIn(const std::string& name) const;

    void OnConnectedToMaster() override;
    void OnRoomListUpdate(const std::vector<engine::net::RoomInfo>& rooms) override;
    void OnDisconnected(const std::string& reason) override;

private:
    void Dispatch(const engine::net::RoomInfo& room);
    BotClient* NextIdle();

    BotFleetSettings settings;
    BotWorldContent content;
    engine::net::NetClient lobby;
    std::vector<std::unique_ptr<BotClient>> bots;
    engine::Subscription frameHook;
    double reconnectAt = -1.0;
};

}  // namespace baton
