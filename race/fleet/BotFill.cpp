#include "race/fleet/BotFill.h"

#include <algorithm>

#include "platform/net/protocol/BotKeys.h"

namespace baton {

namespace net = engine::net;

namespace {

int Listed(const net::RoomInfo& room, const char* key) {
    const auto it = room.lobbyProperties.find(key);
    return it == room.lobbyProperties.end() ? 0 : static_cast<int>(it->second.AsInteger());
}

}  // namespace

bool BotFill::Filled(const BotFillSettings& settings, int players) {
    return players >= std::min(settings.fillTo, NetSettings::maxPlayersInRoom);
}

bool BotFill::ShouldAsk(const BotFillSettings& settings, double waited, int players) {
    return waited >= settings.fillWaitSeconds && !Filled(settings, players);
}

net::PropertyTable BotFill::Request(const BotFillSettings& settings) {
    return {{net::kBotFillKey, std::clamp(settings.fillTo, 1, NetSettings::maxPlayersInRoom)}};
}

// The room lists its persons as its players and its bots apart. A bot of this fleet that has just
// joined may still count as a person there until its mark reaches the lobby, so the fleet sends
// too few for a moment rather than too many, and makes up the rest at the next list.
int BotFill::BotsToSend(const net::RoomInfo& room, int ownBots, int idle) {
    const int wanted = std::min(Listed(room, net::kBotFillKey), room.maxPlayers);
    if (wanted <= 0 || room.playerCount < 1) return 0;
    const int bots = std::max(Listed(room, net::kBotsKey), ownBots);
    return std::clamp(wanted - room.playerCount - bots, 0, std::max(idle, 0));
}

}  // namespace baton
