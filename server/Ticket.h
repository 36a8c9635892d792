#pragma once
// A join ticket: what a master hands a player along with a game server's
// address, and the only thing that game server admits him on. It names the
// server it is for, the room, the user and his game version, whether it
// creates the room, and when it expires (wall-clock ms, as masters and game
// servers are different machines); the nonce makes every ticket single-use.
// TicketSigner (HMAC-SHA256 under the cluster's shared secret) makes and
// checks them; the game server's logic sees only the TicketCheck below.

#include "server/Metrics.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct Ticket {
    std::string serverId;
    std::string room;
    std::string userId;
    std::string gameVersion;
    bool create = false;
    int64_t expiresAtUnixMs = 0;
    uint64_t nonce = 0;
};

class TicketCheck {
public:
    virtual ~TicketCheck() = default;
    /// What `token` grants if its signature holds and it has not expired;
    /// nullopt, with `refusal` set, otherwise.
    virtual std::optional<Ticket> Check(const std::string& token, TicketRefusal& refusal) const = 0;
};

}  // namespace server
