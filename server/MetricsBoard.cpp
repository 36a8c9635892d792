/*
 * Collects copies of the loops' counters and renders them as one page. A loop gets a slot index
 * from Add and hands it back to Publish, which overwrites the slot's previous copy. Render takes
 * its own copy of the slots, formats that, and then adds the directory's figures if one is being
 * watched. The mutex guards the slots between the publishing loops and the rendering thread.
 */
#include "server/MetricsBoard.h"

#include <fmt/format.h>

#include <functional>

namespace server {

namespace {

// One output line of a family. The labels go straight behind the metric name, so they must already
// carry their braces and quotes.
struct Sample {
    std::string labels;  ///< `{role="game"}` or empty
    double value = 0;
};

// Writes a HELP and a TYPE line, then one line per sample, such as one starting with
// loop_players{role="game"}. The text format wants the samples of a family together under one
// header, so callers gather them in a vector first.
void Family(std::string& out, const char* name, const char* type, const char* help,
            const std::vector<Sample>& samples) {
    out += fmt::format("# HELP {} {}\n# TYPE {} {}\n", name, help, name, type);
    for (const Sample& s : samples) out += fmt::format("{}{} {}\n", name, s.labels, s.value);
}

}  // namespace

// The first slot gets index 0. Indexes stay valid because slots are appended and never removed.
size_t MetricsBoard::Add(std::string role) {
    const std::lock_guard lock(mutex);
    slots.push_back({std::move(role), {}});
    return slots.size() - 1;
}

// Copies under the lock, so Render sees the counters from before or after this call, not a mix. An
// index that did not come from Add makes at() throw std::out_of_range.
void MetricsBoard::Publish(size_t slot, const Metrics& metrics) {
    const std::lock_guard lock(mutex);
    slots.at(slot).metrics = metrics;
}

std::string MetricsBoard::Render() const {
    // The lock covers just this copy. The formatting below runs without it, so a scrape holds up a
    // publishing loop no longer than the copy takes.
    std::vector<Slot> copy;
    {
        const std::lock_guard lock(mutex);
        copy = slots;
    }
    Metrics all;
    for (const Slot& s : copy) {
        all.rooms += s.metrics.rooms;
        all.players += s.metrics.players;
        all.connections += s.metrics.connections;
    }
    // Applies value to the metrics of each slot to get one sample per loop. The doubled braces are
    // fmt's escape for literal ones.
    const auto perRole = [&](const std::function<double(const Metrics&)>& value) {
        std::vector<Sample> samples;
        for (const Slot& s : copy) samples.push_back({fmt::format("{{role=\"{}\"}}", s.role), value(s.metrics)});
        return samples;
    };
    // Untyped, and first, as they always were: the figures an operator looks at.
    std::string out = fmt::format("rooms {}\nplayers {}\nconnections {}\n", all.rooms, all.players, all.connections);
    Family(out, "loop_connections", "gauge", "Connections of each loop.",
           perRole([](const Metrics& m) { return m.connections; }));
    Family(out, "loop_players", "gauge", "Players in the rooms of each game loop.",
           perRole([](const Metrics& m) { return m.players; }));
    Family(out, "messages_in_per_second", "gauge", "Messages received over the last second.",
           perRole([](const Metrics& m) { return double(m.PerSecond().messagesIn); }));
    Family(out, "messages_out_per_second", "gauge", "Messages sent (one per recipient) over the last second.",
           perRole([](const Metrics& m) { return double(m.PerSecond().messagesOut); }));
    Family(out, "bytes_in_per_second", "gauge", "Message bytes received over the last second.",
           perRole([](const Metrics& m) { return double(m.PerSecond().bytesIn); }));
    Family(out, "bytes_out_per_second", "gauge", "Message bytes sent over the last second.",
           perRole([](const Metrics& m) { return double(m.PerSecond().bytesOut); }));
    Family(out, "datagrams_in_per_second", "gauge", "UDP datagrams received over the last second.",
           perRole([](const Metrics& m) { return double(m.PerSecond().datagramsIn); }));
    Family(out, "datagrams_out_per_second", "gauge", "UDP datagrams sent over the last second.",
           perRole([](const Metrics& m) { return double(m.PerSecond().datagramsOut); }));
    Family(out, "passes_per_second", "gauge", "Service passes of each loop over the last second.",
           perRole([](const Metrics& m) { return double(m.PerSecond().passes); }));
    Family(out, "messages_in_total", "counter", "Messages received.",
           perRole([](const Metrics& m) { return double(m.totals.messagesIn); }));
    Family(out, "messages_out_total", "counter", "Messages sent, one per recipient.",
           perRole([](const Metrics& m) { return double(m.totals.messagesOut); }));
    Family(out, "rejections_total", "counter", "Refused connections and operations.",
           perRole([](const Metrics& m) { return double(m.totals.rejections); }));
    Family(out, "malformed_total", "counter", "Messages that did not decode or were too large.",
           perRole([](const Metrics& m) { return double(m.totals.malformed); }));
    Family(out, "rate_limited_total", "counter", "Messages dropped by a connection's or an address's rate limit.",
           perRole([](const Metrics& m) { return double(m.totals.rateLimited); }));
    Family(out, "address_limited_total", "counter", "Connections refused: their address had or opened too many.",
           perRole([](const Metrics& m) { return double(m.totals.addressLimited); }));
    Family(out, "closed_connections_total", "counter", "Connections closed for misbehaving.",
           perRole([](const Metrics& m) { return double(m.totals.closedConnections); }));
    Family(out, "sends_dropped_total", "counter", "Datagrams the kernel would not take (a full send buffer).",
           perRole([](const Metrics& m) { return double(m.totals.sendsDropped); }));
    Family(out, "redirects_total", "counter", "Players a master sent to a game server.",
           perRole([](const Metrics& m) { return double(m.totals.redirects); }));
    // Refusals are summed over the loops and split by reason, not by role: 2 expired tickets on
    // one loop and 3 on another give 5. A reason without refusals still gets a line with 0.
    std::vector<Sample> refused;
    // Count has to stay last in the enum, as it is the bound here. A new reason also needs a case
    // in TicketRefusalName, or its label reads unknown.
    for (size_t r = 0; r < size_t(TicketRefusal::Count); ++r) {
        uint64_t sum = 0;
        for (const Slot& s : copy) sum += s.metrics.totals.ticketsRefused[r];
        refused.push_back({fmt::format("{{reason=\"{}\"}}", TicketRefusalName(TicketRefusal(r))), double(sum)});
    }
    Family(out, "tickets_refused_total", "counter", "Join tickets game servers refused, by reason.", refused);
    if (!directory) return out;
    const DirectoryStatus status = directory->Status();
    // The pointer held here keeps one view in use, so the server and room counts below belong to
    // the same view.
    const auto view = directory->View();
    size_t rooms = 0;
    for (const auto& [id, server] : view->servers) rooms += server.rooms.size();
    Family(out, "directory_up", "gauge", "Whether the last exchange with the directory worked.",
           {{"", status.reachable ? 1.0 : 0.0}});
    Family(out, "directory_stale", "gauge", "Whether the master serves from an old view of an unreachable directory.",
           {{"", status.stale ? 1.0 : 0.0}});
    Family(out, "directory_view_age_ms", "gauge", "Age of the directory view the master serves from.",
           {{"", double(status.viewAgeMs)}});
    Family(out, "directory_latency_ms", "gauge", "Round trip of the last exchange with the directory.",
           {{"", status.latencyMs}});
    Family(out, "directory_errors_total", "counter", "Failed exchanges with the directory.",
           {{"", double(status.errors)}});
    Family(out, "directory_bad_entries_total", "counter", "Directory entries that did not parse and were skipped.",
           {{"", double(status.badEntries)}});
    Family(out, "directory_game_servers", "gauge", "Game servers alive in the directory.",
           {{"", double(view->servers.size())}});
    Family(out, "directory_room_entries", "gauge", "Rooms of every game server in the directory.",
           {{"", double(rooms)}});
    return out;
}

}  // namespace server
