/*
 * Keeps a lobby connection and a set of bots running from one frame hook. Each room in a lobby
 * update goes through Dispatch, which asks BotFill how many bots it needs and sends idle ones.
 * From then on the bots advance in Update, after the lobby is pumped. A lost lobby connection is
 * retried after a delay, while the bots keep their own connections.
 */
#include "race/fleet/BotFleet.h"

#include "data/ContentCatalogues.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/Time.h"
#include "race/NetSettings.h"
#include "race/fleet/BotFill.h"
#include "vehicles/network/IRaceSession.h"

namespace baton {

namespace net = engine::net;

namespace {

/// Seconds between attempts to reach a lost service again.
constexpr double kReconnectSeconds = 2.0;

}  // namespace

BotFleet::BotFleet(BotFleetSettings settings_, BotWorldContent content_, engine::SceneManager& scenes)
    : settings(std::move(settings_)), content(std::move(content_)) {
    for (int i = 0; i < settings.count; ++i) {
        BotProfile profile = BotProfile::FromSeed(settings.seed + uint32_t(i), content.catalogues->carConfigSo);
        // Each bot keeps a reference to the member `content`, not to the moved-from parameter.
        // Scene names must differ, since a bot unloads its world by name: three bots get Bot1,
        // Bot2 and Bot3.
        bots.push_back(std::make_unique<BotClient>(std::move(profile), settings.server, scenes, content,
                                                   "Bot" + std::to_string(i + 1)));
    }
    lobby.AddCallbackTarget(this);
}

// The bots' worlds go first: their sessions still speak to the bots' connections.
BotFleet::~BotFleet() {
    bots.clear();
    lobby.RemoveCallbackTarget(this);
}

void BotFleet::Start(engine::Loop& loop) {
    lobby.SetSettings(settings.server);
    lobby.SetGameVersion(std::string(NetSettings::gameVersion));
    lobby.Connect();
    frameHook = loop.AddFrameStartHook([this](float) { Update(); });
    engine::log::Info("Bot fleet of {} bots for {}:{}", bots.size(), settings.server.host, settings.server.port);
}

void BotFleet::Update() {
    // A negative time means no attempt is due. A loss at 100.0 sets 102.0, and the value is
    // cleared before connecting so that a new loss can set it again.
    if (reconnectAt >= 0.0 && engine::Time::UnscaledTimeSeconds() >= reconnectAt) {
        reconnectAt = -1.0;
        lobby.Connect();
    }
    lobby.Pump();
    // Building a race world takes a while: one a frame, so every other connection is served
    // between two of them instead of going silent for all of them in turn.
    bool loaded = false;
    // Update must stand left of ||: the other way round, the bots after a load would not be pumped
    // that frame.
    for (const auto& bot : bots) loaded = bot->Update(!loaded) || loaded;
    // Otherwise the last bot's session would stay current for whatever runs next.
    IRaceSession::current = nullptr;
}

void BotFleet::OnConnectedToMaster() { lobby.JoinLobby(); }

void BotFleet::OnDisconnected(const std::string& reason) {
    engine::log::Info("Bot fleet: lost the room service ({}); trying again", reason);
    reconnectAt = engine::Time::UnscaledTimeSeconds() + kReconnectSeconds;
}

void BotFleet::OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) {
    for (const net::RoomInfo& room : rooms) Dispatch(room);
}

void BotFleet::Dispatch(const net::RoomInfo& room) {
    // With 6 wanted, 2 persons, 1 bot and 2 idle, 3 seats are open but 2 bots go. Both counts are
    // taken afresh for each room, since earlier rooms may have used up idle bots.
    const int send = BotFill::BotsToSend(room, BotsIn(room.name), IdleCount());
    for (int i = 0; i < send; ++i) {
        // Not null: `send` is at most the idle count, and each pass uses up one bot at most.
        BotClient* bot = NextIdle();
        engine::log::Info("Bot fleet: {} fills a seat of room {}", bot->Profile().name, room.name);
        bot->Join(room.name);
    }
}

int BotFleet::IdleCount() const {
    int idle = 0;
    for (const auto& bot : bots) idle += bot->IsIdle() ? 1 : 0;
    return idle;
}

int BotFleet::BotsIn(const std::string& name) const {
    int in = 0;
    // A bot holds its room name from Join until it is idle, so bots still joining or leaving count
    // too.
    for (const auto& bot : bots) in += bot->RoomName() == name ? 1 : 0;
    return in;
}

BotClient* BotFleet::NextIdle() {
    for (const auto& bot : bots)
        if (bot->IsIdle()) return bot.get();
    return nullptr;
}

}  // namespace baton
