/*
 * Drives one bot through a cycle of connecting, joining, waiting, racing and leaving, then makes
 * it free again. Join starts the connection, and the callbacks and Update carry the state on from
 * there. Update pumps the client, leaves when no person remains or the race is over, and builds
 * the world once the master is ready. Each way out ends in BecomeIdle, which unloads the world and
 * clears the room name.
 */
#include "race/fleet/BotClient.h"

#include "data/C.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/net/protocol/BotKeys.h"
#include "race/NetSettings.h"
#include "race/session/RaceTestPilot.h"
#include "race/session/StandardNetGame.h"

namespace baton {

namespace net = engine::net;

namespace {

bool Flag(const net::NetPlayer& player, std::string_view key) {
    const auto it = player.properties.find(std::string(key));
    return it != player.properties.end() && it->second.AsBool();
}

}  // namespace

BotClient::BotClient(BotProfile profile_, net::NetClientSettings settings_, engine::SceneManager& scenes_,
                     const BotWorldContent& content_, std::string sceneName_)
    : profile(std::move(profile_)),
      settings(std::move(settings_)),
      scenes(scenes_),
      content(content_),
      sceneName(std::move(sceneName_)) {
    client.AddCallbackTarget(this);
    // A request from any sender number but 0 is ignored, so another player cannot send the bot
    // away with this call.
    client.OnRoomRpc(net::kBotMakeRoom, [this](const net::ValueArray&, int32_t sender) {
        if (sender == 0) Leave("asked to make room for a person");
    });
}

BotClient::~BotClient() {
    // The world goes before the client, because its session holds a pointer to that client.
    EndRace();
    client.RemoveCallbackTarget(this);
}

StandardNetGame* BotClient::Session() const { return worldLoaded ? session : nullptr; }

void BotClient::Join(const std::string& name) {
    if (state != State::Idle) return;
    roomName = name;
    state = State::Joining;
    client.SetSettings(settings);
    client.SetGameVersion(std::string(NetSettings::gameVersion));
    // A connection that fails at once makes the bot idle again and clears its room name, so it can
    // be sent out anew.
    if (!client.Connect()) {
        engine::log::Error("Bot {}: cannot connect to {}:{}", profile.name, settings.host, settings.port);
        BecomeIdle();
    }
}

bool BotClient::Update(bool mayLoadWorld) {
    // Set before Pump, so that whatever the pump delivers finds this bot's race, or none, instead
    // of the race of the bot updated before it.
    IRaceSession::current = Session();
    client.Pump();
    if ((state == State::Waiting || state == State::Racing) && !PersonInRoom()) {
        Leave("no person is left in the room");
        return false;
    }
    if (state == State::Racing && RaceIsOver()) Leave("the race is over");
    // Without leave to load, the bot simply stays Waiting and asks again next frame.
    if (state != State::Waiting || !mayLoadWorld || !MasterIsReady()) return false;
    StartRace();
    return true;
}

void BotClient::OnConnectedToMaster() {
    // Reached twice per trip: after the first connection and after leaving a room. The state tells
    // the two apart.
    if (state == State::Joining) {
        client.JoinRoom(roomName);
        return;
    }
    // Back from a room: free until the next one.
    if (state == State::Leaving) client.Disconnect();
}

void BotClient::OnJoinedRoom() {
    if (state != State::Joining) return;
    engine::log::Info("Bot {} (level {}, {}) joined room {}", profile.name, profile.level, profile.car.id, roomName);
    state = State::Waiting;
    Publish();
}

void BotClient::Publish() {
    // One property per update, in the order a person's client sets them.
    for (const net::PropertyTable& pair : profile.PlayerProperties())
        client.SetPlayerProperties(client.LocalActorNumber(), pair);
}

void BotClient::OnJoinRoomFailed(int32_t code, const std::string& message) {
    if (state != State::Joining) return;
    engine::log::Info("Bot {}: could not join room {} ({}: {})", profile.name, roomName, code, message);
    // The state stays Joining until OnDisconnected makes the bot idle.
    client.Disconnect();
}

void BotClient::OnLeftRoom() {
    // Also covers a room left without Leave: the next OnConnectedToMaster then disconnects the
    // bot.
    if (state != State::Idle) state = State::Leaving;
}

void BotClient::OnDisconnected(const std::string&) { BecomeIdle(); }

// A person is a remote, active player without the bot mark. Outside a room the answer is false.
bool BotClient::PersonInRoom() const {
    const net::NetRoom* room = client.CurrentRoom();
    if (!room) return false;
    for (const net::NetPlayer& p : room->players)
        if (!p.isLocal && !p.isInactive && !Flag(p, net::kBotKey)) return true;
    return false;
}

// The master closes the room before he enters the track and is ready only there: from then on the
// room's players are the race's.
bool BotClient::MasterIsReady() const {
    const net::NetRoom* room = client.CurrentRoom();
    const net::NetPlayer* master = room ? client.FindPlayer(room->masterActorNumber) : nullptr;
    // If the bot itself has become master this stays false, so it never starts a race on its own
    // word.
    return master && !master->isLocal && Flag(*master, C::Ready);
}

bool BotClient::RaceIsOver() const {
    const StandardNetGame* race = Session();
    return race && race->CurrentPhase() == StandardNetGame::Phase::Finished && RaceTestPilot::RankingIsFinal(*race);
}

std::string BotClient::RoomMapId() const {
    const net::NetRoom* room = client.CurrentRoom();
    if (!room) return {};
    const auto it = room->options.customProperties.find(std::string(C::MapId));
    return it == room->options.customProperties.end() ? std::string() : it->second.AsString();
}

void BotClient::StartRace() {
    const std::string mapId = RoomMapId();
    if (mapId.empty()) return Leave("the room names no map");
    engine::Scene& scene = scenes.CreateScene(sceneName);
    // Set before the build, so that EndRace unloads the scene even when the build returns no
    // session.
    worldLoaded = true;
    session = BuildBotRaceWorld(scene, content, mapId, profile, client);
    if (!session) return Leave("its world could not be built");
    state = State::Racing;
    engine::log::Info("Bot {} races on {} in room {}", profile.name, mapId, roomName);
}

void BotClient::Leave(const char* why) {
    // Repeated calls do nothing, so only the first reason is logged.
    if (state == State::Leaving || state == State::Idle) return;
    engine::log::Info("Bot {} leaves room {}: {}", profile.name, roomName, why);
    state = State::Leaving;
    // The world stays loaded while the bot leaves; BecomeIdle unloads it once the connection has
    // ended.
    if (!client.LeaveRoom(false)) client.Disconnect();
}

void BotClient::EndRace() {
    if (!worldLoaded) return;
    // Cleared before the unload, so Session() already returns nullptr while the scene is being
    // torn down.
    worldLoaded = false;
    session = nullptr;
    scenes.UnloadScene(sceneName);
}

void BotClient::BecomeIdle() {
    EndRace();
    state = State::Idle;
    roomName.clear();
}

}  // namespace baton
