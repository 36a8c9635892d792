#include "server/Metrics.h"

#include <fmt/format.h>

namespace server {

void Metrics::Roll(int64_t nowMs) {
    const int64_t elapsed = nowMs - lastRollMs;
    if (elapsed < 1000) return;
    auto rate = [elapsed](uint64_t now, uint64_t before) { return (now - before) * 1000 / uint64_t(elapsed); };
    perSecond.messagesIn = rate(totals.messagesIn, atLastRoll.messagesIn);
    perSecond.messagesOut = rate(totals.messagesOut, atLastRoll.messagesOut);
    perSecond.bytesIn = rate(totals.bytesIn, atLastRoll.bytesIn);
    perSecond.bytesOut = rate(totals.bytesOut, atLastRoll.bytesOut);
    perSecond.datagramsIn = rate(totals.datagramsIn, atLastRoll.datagramsIn);
    perSecond.datagramsOut = rate(totals.datagramsOut, atLastRoll.datagramsOut);
    atLastRoll = totals;
    lastRollMs = nowMs;
}

std::string Metrics::Text() const {
    return fmt::format(
        "rooms {}\nplayers {}\nconnections {}\n"
        "messages_in_per_second {}\nmessages_out_per_second {}\n"
        "bytes_in_per_second {}\nbytes_out_per_second {}\n"
        "messages_in_total {}\nmessages_out_total {}\n"
        "datagrams_in_per_second {}\ndatagrams_out_per_second {}\n"
        "rejections_total {}\nmalformed_total {}\nrate_limited_total {}\nclosed_connections_total {}\n"
        "sends_dropped_total {}\n",
        rooms, players, connections, perSecond.messagesIn, perSecond.messagesOut, perSecond.bytesIn, perSecond.bytesOut,
        totals.messagesIn, totals.messagesOut, perSecond.datagramsIn, perSecond.datagramsOut, totals.rejections,
        totals.malformed, totals.rateLimited, totals.closedConnections, totals.sendsDropped);
}

}  // namespace server
