#pragma once
/// Filling rooms with bots. The master of a room the track choice made holds it open for people;
/// when it has not filled within the fill wait, the master asks for bots by setting the room
/// property "BotFill" to the players it wants (the room's maximum unless set lower), and waits
/// a little longer for them to arrive before it closes the room. Bot fleets watch the lobby,
/// where the service lists every room's request and the bots in it, and send idle bots to fill
/// the seats still free; a bot's seat stays free for a person (the service asks a bot to make
/// room for one).
#include "platform/net/protocol/Messages.h"
#include "race/NetSettings.h"

namespace baton {

struct BotFillSettings {
    /// Seconds the master waits for people after publishing before it asks for bots.
    double fillWaitSeconds = 10.0;
    /// Players the master wants in the room, bots included.
    int fillTo = NetSettings::maxPlayersInRoom;
    /// Seconds the master then waits for the bots before it closes the room all the same.
    double arrivalSeconds = 4.0;
};

class BotFill {
public:
    /// Whether a master `waited` seconds after publishing, with `players` in the room, should ask
    /// for bots now (it asks once).
    static bool ShouldAsk(const BotFillSettings& settings, double waited, int players);
    /// Whether the room holds the players the master wants.
    static bool Filled(const BotFillSettings& settings, int players);
    /// The room property that asks for bots.
    static engine::net::PropertyTable Request(const BotFillSettings& settings);
    /// Bots a fleet with `idle` free bots sends to the listed `room`, where `ownBots` of its bots
    /// already are or are on their way: the seats its master asks to fill that neither a person
    /// nor a bot holds. None to a room without a request, or without a person to race with.
    static int BotsToSend(const engine::net::RoomInfo& room, int ownBots, int idle);
};

}  // namespace baton
