/*
 * Runs a coroutine that takes the client from connecting, through the lobby, into a room that
 * holds enough players, and then sets the flag that Done reports. Each stage polls the mode object
 * until the previous request has taken effect, so the steps cannot be reordered. The mode is
 * registered before the coroutine starts and unregistered when it ends or when the component is
 * destroyed.
 */
#include "race/session/RaceRoomEntry.h"

#include <algorithm>

#include "data/C.h"
#include "data/CarConfigSO.h"
#include "data/CarSave.h"
#include "data/MapConfigsSO.h"
#include "data/PlayerSave.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/json/JsonRecord.h"
#include "platform/net/NetClient.h"
#include "race/NetStandardMode.h"
#include "race/fleet/BotFill.h"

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
    // The mode is null when Start found a room already. After a completed entry it is still set,
    // so this call follows the one in Enter.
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
    co_await WaitForPlayers();
    if (mode->IsMaster()) mode->CloseRoom();
    mode->Unregister();
    done = true;
}

// A master whose room has not filled within the fill wait asks for bots to fill it.
engine::Routine RaceRoomEntry::WaitForPlayers() {
    // A copy, so that the component's own settings keep their fillTo.
    BotFillSettings fill = botFill;
    fill.fillTo = roomPlayers;
    const double since = engine::Time::TimeSeconds();
    // The captured locals live in the coroutine frame and stay valid while it is suspended.
    // Mastership is checked at each poll, so a client that becomes master during the wait can
    // still ask for bots.
    co_await engine::WaitUntil([&] {
        const int players = mode->PlayersInRoom();
        return players >= roomPlayers ||
               (mode->IsMaster() && BotFill::ShouldAsk(fill, engine::Time::TimeSeconds() - since, players));
    });
    // The wait ends on a full room or a due request; only the second case goes on to ask.
    if (mode->PlayersInRoom() >= roomPlayers) co_return;
    engine::log::Info("The room has not filled within {} s: asking for bots", fill.fillWaitSeconds);
    Client().SetRoomProperties(BotFill::Request(fill));
    // This wait has no time limit: Done stays false until enough players are in.
    co_await engine::WaitUntil([this] { return mode->PlayersInRoom() >= roomPlayers; });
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
    // Only the id is filled in, the other fields keep their defaults; with an empty catalogue the
    // id does too.
    CarSave first;
    if (!cars.carConfigs.empty()) first.id = cars.carConfigs.front().id;
    return first;
}

}  // namespace baton
