/*
 * Turns a loop's growing totals into per-second rates and gives the reasons for refused tickets
 * their label names. Roll compares the totals with the snapshot kept at the previous roll.
 */
#include "server/Metrics.h"

#include <numeric>

namespace server {

const char* TicketRefusalName(TicketRefusal reason) {
    switch (reason) {
        case TicketRefusal::Forged:
            return "forged";
        case TicketRefusal::Expired:
            return "expired";
        case TicketRefusal::Replayed:
            return "replayed";
        case TicketRefusal::OtherRoom:
            return "other_room";
        case TicketRefusal::OtherServer:
            return "other_server";
        case TicketRefusal::OtherUser:
            return "other_user";
        case TicketRefusal::Count:
            break;
    }
    return "unknown";
}

void Metrics::Roll(int64_t nowMs) {
    const int64_t elapsed = nowMs - lastRollMs;
    // Also keeps the divisor below from being zero.
    if (elapsed < 1000) return;
    // Scales the growth to the time that really passed: 300 messages in 1500 ms give 300 * 1000 /
    // 1500 = 200. The division drops fractions, so 1 message in 1500 ms reads as 0.
    auto rate = [elapsed](uint64_t now, uint64_t before) { return (now - before) * 1000 / uint64_t(elapsed); };
    perSecond.messagesIn = rate(totals.messagesIn, atLastRoll.messagesIn);
    perSecond.messagesOut = rate(totals.messagesOut, atLastRoll.messagesOut);
    perSecond.bytesIn = rate(totals.bytesIn, atLastRoll.bytesIn);
    perSecond.bytesOut = rate(totals.bytesOut, atLastRoll.bytesOut);
    perSecond.datagramsIn = rate(totals.datagramsIn, atLastRoll.datagramsIn);
    perSecond.datagramsOut = rate(totals.datagramsOut, atLastRoll.datagramsOut);
    perSecond.passes = rate(totals.passes, atLastRoll.passes);
    // Snapshot and time move together, so the next rates cover just the interval since this roll.
    atLastRoll = totals;
    lastRollMs = nowMs;
}

uint64_t Metrics::RefusedTickets() const {
    return std::accumulate(std::begin(totals.ticketsRefused), std::end(totals.ticketsRefused), uint64_t(0));
}

}  // namespace server
