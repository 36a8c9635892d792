#pragma once
/// Gets a race scene that was started on its own (a developer start, a test client, a bot) into a
/// room of its map, the way the track choice of the menu would: it connects to the room service,
/// joins a random open room of the map or creates one, publishes the player's "SelCarSave"
/// (the selected car, or the catalogue's first car for a profile without one), "Ready" = false,
/// "Name" and "Level", and on the master client draws the room's "AddCars". It then waits until
/// the room holds `roomPlayers` players (a master whose room has not filled within the fill wait
/// asks for bots to fill it), and the master closes it. A scene whose client is
/// already in a room (it came from the menu) has nothing to do.
///
/// The client is not owned and must outlive the component (the game's shared one by default).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "race/fleet/BotFill.h"

namespace engine::net {
class NetClient;
}

namespace baton {

class CarConfigSO;
class CarSave;
class MapConfigsSO;
class NetStandardMode;
class PlayerSave;

class RaceRoomEntry : public engine::Component {
public:
    RaceRoomEntry();
    ~RaceRoomEntry() override;

    /// The map of the race (the scene's name).
    std::string mapId;
    /// Players the room must hold before the race starts (1: alone).
    int roomPlayers = 1;
    /// When the master asks for bots (its fillTo is roomPlayers).
    BotFillSettings botFill;
    const MapConfigsSO* mapConfigsSo = nullptr;
    const CarConfigSO* carConfigSo = nullptr;
    /// The room service; the game's shared client when null.
    engine::net::NetClient* client = nullptr;

    /// The room is set up (or was already): the race may read it.
    bool Done() const { return done; }

    void Start() override;
    void OnDestroy() override;

    /// The car a profile races in: its selected car, or the catalogue's first car when it owns
    /// none (a fresh profile).
    static CarSave RaceCar(const PlayerSave& player, const CarConfigSO& cars);

private:
    engine::Routine Enter();
    engine::Routine WaitForPlayers();
    void PublishPlayer();
    engine::net::NetClient& Client() const;

    std::unique_ptr<NetStandardMode> mode;
    bool done = false;
};

}  // namespace baton
