#include "race/session/RaceRoomEntry.h"

#include <algorithm>

#include "data/C.h"
#include "data/CarConfigSO.h"
#include "data/CarSave.h"
#include "data/MapConfigsSO.h"
#include "data/PlayerSave.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/net/NetClient.h"
#include "race/NetStandardMode.h"

namespace baton {

namespace net = engine::net;

RaceRoomEntry::RaceRoomEntry() = default;
RaceRoomEntry::~RaceRoomEntry() = default;

net::NetClient& RaceRoomEntry::Client() const { return client ? *client : net::NetClient::Shared(); }

void RaceRoomEntry::Start() {
    if (Client().InRoom()) {
        done = true;
        return;
    }
    mode = std::make_unique<NetStandardMode>(Client());
    mode->Register();
    StartRoutine(Enter());
}

void RaceRoomEntry::OnDestroy() {
    if (mode) mode->Unregister();
}

engine::Routine RaceRoomEntry::Enter() {
    engine::log::Info("Race scene started on its own: entering a room for {}", mapId);
    mode->Connect();
    co_await engine::WaitUntil([this] { return mode->InLobby(); });
    mode->JoinToRandomRoom(mapId);
    co_await engine::WaitUntil([this] { return mode->InRoom(); });
    if (mode->IsMaster() && mapConfigsSo && carConfigSo) mode->SetAdditionalCarsIds(mapId, *mapConfigsSo, *carConfigSo);
    PublishPlayer();
    co_await engine::WaitUntil([this] { return mode->PlayersInRoom() >= roomPlayers; });
    if (mode->IsMaster()) mode->CloseRoom();
    mode->Unregister();
    done = true;
}

void RaceRoomEntry::PublishPlayer() {
    PlayerSave::LoadPlayer();
    std::shared_ptr<PlayerSave> player = PlayerSave::Instance();
    CarSave car = carConfigSo ? RaceCar(*player, *carConfigSo) : CarSave{};
    const std::string name = player->name.empty() ? "Player" : player->name;
    // One pair per call, in the order every client of a room publishes them.
    mode->SetPlayerCustomProperties({std::string(C::SelCarSave), engine::json::Write(car)});
    mode->SetPlayerCustomProperties({std::string(C::Ready), false});
    mode->SetPlayerCustomProperties({std::string(C::Name), name});
    mode->SetPlayerCustomProperties({std::string(C::Level), player->Level()});
}

CarSave RaceRoomEntry::RaceCar(const PlayerSave& player, const CarConfigSO& cars) {
    auto owned = std::find_if(player.cars.begin(), player.cars.end(),
                              [&](const CarSave& c) { return c.id == player.SelectedCarId(); });
    if (owned != player.cars.end()) return *owned;
    CarSave first;
    if (!cars.carConfigs.empty()) first.id = cars.carConfigs.front().id;
    return first;
}

}  // namespace baton
