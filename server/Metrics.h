#pragma once
// Counters of one service loop (a master or a game loop). Totals only grow;
// the per-second figures are the difference over the last whole second,
// refreshed by Roll(). Written by the loop's own thread only: other threads
// read the copies the loop hands to its MetricsBoard.

#include <cstdint>
#include <string>

namespace server {

/// Why a game server refused a join ticket.
enum class TicketRefusal { Forged, Expired, Replayed, OtherRoom, OtherServer, OtherUser, Count };

const char* TicketRefusalName(TicketRefusal reason);

struct MetricsTotals {
    uint64_t messagesIn = 0;
    uint64_t messagesOut = 0;  ///< one per recipient
    uint64_t bytesIn = 0;
    uint64_t bytesOut = 0;           ///< one message's size per recipient
    uint64_t rejections = 0;         ///< refused connections and refused operations
    uint64_t malformed = 0;          ///< messages that did not decode or were too large
    uint64_t rateLimited = 0;        ///< messages dropped by the connection's or its address's rate limit
    uint64_t closedConnections = 0;  ///< connections the server closed for misbehaving
    uint64_t addressLimited = 0;     ///< connections refused because their address had too many
    uint64_t datagramsIn = 0;        ///< counted where socket I/O is batched
    uint64_t datagramsOut = 0;
    uint64_t sendsDropped = 0;  ///< datagrams the kernel would not take
    uint64_t redirects = 0;     ///< players a master sent to a game server
    uint64_t passes = 0;        ///< service passes of the loop
    uint64_t ticketsRefused[size_t(TicketRefusal::Count)] = {};
};

class Metrics {
public:
    MetricsTotals totals;
    int rooms = 0;
    int players = 0;  ///< active players in rooms
    int connections = 0;

    /// Recomputes the per-second rates when at least a second has passed since the last roll.
    void Roll(int64_t nowMs);
    const MetricsTotals& PerSecond() const { return perSecond; }
    void CountRefusedTicket(TicketRefusal reason) { totals.ticketsRefused[size_t(reason)]++; }
    uint64_t RefusedTickets() const;

private:
    MetricsTotals atLastRoll;
    MetricsTotals perSecond;
    int64_t lastRollMs = 0;
};

}  // namespace server
