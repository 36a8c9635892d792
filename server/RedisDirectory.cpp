/*
 * Shares game server entries through Redis and, if readsView is set, keeps a local view of the
 * whole set. Publish and Withdraw change memory under the mutex and wake the background thread,
 * whose Run loop calls Exchange to connect, write what is due and refresh the view. View and
 * Status return the last result without touching the network. ClaimRoomName instead talks to Redis
 * on the caller's thread, over a connection and mutex of its own. Failed and Succeeded maintain
 * the status.
 */
#include "server/RedisDirectory.h"

#include "platform/core/Log.h"
#include "server/DirectoryRecord.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <memory>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr timeval kTimeout{0, 200 * 1000};
constexpr auto kReconnectEvery = std::chrono::seconds(1);
// A changed entry is written at most this often: a busy loop changes rooms every tick.
constexpr auto kMinWriteInterval = std::chrono::milliseconds(50);
constexpr auto kIdleWait = std::chrono::milliseconds(50);

struct ReplyDeleter {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

redisContext* Connect(const std::string& host, uint16_t port, std::string& error) {
    redisContext* c = redisConnectWithTimeout(host.c_str(), port, kTimeout);
    if (!c || c->err) {
        error = c ? c->errstr : "out of memory";
        if (c) redisFree(c);
        return nullptr;
    }
    redisSetTimeout(c, kTimeout);
    return c;
}

void Drop(redisContext*& c) {
    if (c) redisFree(c);
    c = nullptr;
}

// The replies to `count` appended commands; an error reply counts as a failure too.
bool Collect(redisContext* c, size_t count, std::vector<Reply>& replies, std::string& error) {
    replies.clear();
    // Stops at the first failure, with later replies possibly still unread. The caller then has to
    // drop the link, or its next command would take an old reply for its own.
    for (size_t i = 0; i < count; ++i) {
        void* raw = nullptr;
        if (redisGetReply(c, &raw) != REDIS_OK) {
            error = c->errstr;
            return false;
        }
        replies.emplace_back(static_cast<redisReply*>(raw));
        if (replies.back()->type == REDIS_REPLY_ERROR) {
            error = replies.back()->str;
            return false;
        }
    }
    return true;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

RedisDirectory::RedisDirectory(std::string host_, uint16_t port_, const ServerConfig& config, bool readsView_)
    : host(std::move(host_)),
      port(port_),
      prefix("baton:" + config.appId + ":"),
      ttl(config.directoryTtlMs),
      heartbeat(config.heartbeatMs),
      refreshEvery(config.directoryRefreshMs),
      grace(config.directoryGraceMs),
      claimTtl(config.ticketTtlMs + config.directoryTtlMs),
      readsView(readsView_) {
    status.shared = true;
}

// Joins before freeing link, which the thread uses up to its last exchange. No caller may still be
// in ClaimRoomName, as claimLink is freed without its mutex.
RedisDirectory::~RedisDirectory() {
    stopping = true;
    wake.notify_all();
    if (thread.joinable()) thread.join();
    Drop(link);
    Drop(claimLink);
}

// After the scheme, db:6379 gives host db and port 6379, while db:6379/0 is refused because
// from_chars stops at the slash. Ports 0 and above 65535 are refused too. The outputs are set only
// on success.
bool RedisDirectory::ParseUrl(const std::string& url, std::string& hostOut, uint16_t& portOut) {
    constexpr std::string_view kScheme = "redis://";
    if (url.rfind(kScheme, 0) != 0) return false;
    const std::string rest = url.substr(kScheme.size());
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    unsigned value = 0;
    const char* begin = rest.data() + colon + 1;
    const char* end = rest.data() + rest.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || value == 0 || value > 65535) return false;
    hostOut = rest.substr(0, colon);
    portOut = static_cast<uint16_t>(value);
    return true;
}

std::string RedisDirectory::Key(const std::string& kind, const std::string& name) const {
    return prefix + kind + ":" + name;
}

void RedisDirectory::Start() {
    thread = std::thread([this] { Run(); });
}

// An update with nothing changed or removed still moves heardAt, which keeps the entry alive for
// WriteOwn, but it does not wake the thread; it goes out with the next write.
void RedisDirectory::Publish(DirectoryUpdate update) {
    const std::lock_guard lock(mutex);
    Own& o = own[update.server.id];
    const bool changed = !update.changed.empty() || !update.removed.empty() || o.entry.id.empty();
    // Cancels an earlier Withdraw; otherwise the next write would set the entry and then delete
    // it.
    withdrawn.erase(update.server.id);
    ApplyUpdate(o.entry, std::move(update));
    o.heardAt = Clock::now();
    if (!changed) return;
    o.dirty = true;
    poked = true;
    wake.notify_one();
}

void RedisDirectory::Withdraw(const std::string& serverId) {
    const std::lock_guard lock(mutex);
    own.erase(serverId);
    withdrawn.insert(serverId);
    poked = true;
    wake.notify_one();
}

std::shared_ptr<const DirectoryView> RedisDirectory::View() const {
    const std::lock_guard lock(mutex);
    return view;
}

DirectoryStatus RedisDirectory::Status() const {
    const std::lock_guard lock(mutex);
    DirectoryStatus s = status;
    s.viewAgeMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - viewFetchedAt).count();
    return s;
}

// SET with NX makes the claim atomic: Redis answers nil if the key exists, so of two callers
// asking for one name just one gets Claimed. The same server asking again also gets Taken until
// claimTtl runs out.
NameClaim RedisDirectory::ClaimRoomName(const std::string& name, const std::string& serverId) {
    // Gives up at once while Redis is known to be down, instead of making the caller wait for a
    // time-out.
    if (!Status().reachable) return NameClaim::Unavailable;
    const std::lock_guard lock(claimMutex);
    std::string error;
    if (!claimLink) claimLink = Connect(host, port, error);
    if (!claimLink) return NameClaim::Unavailable;
    const Reply reply(static_cast<redisReply*>(
        redisCommand(claimLink, "SET %s %s NX PX %lld", Key("room", name).c_str(),
                     serverId.empty() ? "-" : serverId.c_str(), static_cast<long long>(claimTtl.count()))));
    if (!reply || reply->type == REDIS_REPLY_ERROR) {
        Drop(claimLink);
        return NameClaim::Unavailable;
    }
    return reply->type == REDIS_REPLY_NIL ? NameClaim::Taken : NameClaim::Claimed;
}

void RedisDirectory::Run() {
    while (!stopping) {
        Exchange(Clock::now());
        std::unique_lock lock(mutex);
        wake.wait_for(lock, readsView ? std::min<Clock::duration>(kIdleWait, refreshEvery) : kIdleWait,
                      [&] { return stopping || poked; });
        // Cleared before the next exchange: a change published during that exchange sets it again,
        // and the following wait returns at once.
        poked = false;
    }
    Exchange(Clock::now());  // a clean stop withdraws its servers at once
}

void RedisDirectory::Exchange(Clock::time_point now) {
    // Failed attempts are spaced by kReconnectEvery. A link dropped after an error further down
    // may be replaced on the next pass, since nextConnect is not moved then.
    if (!link && now >= nextConnect) {
        std::string error;
        link = Connect(host, port, error);
        if (!link) {
            nextConnect = now + kReconnectEvery;
            Failed("connect: " + error);
        }
    }
    if (link && !WriteOwn(link, now)) Drop(link);
    if (readsView && link && now >= nextRefresh) {
        nextRefresh = now + refreshEvery;
        if (!Refresh(link, now)) Drop(link);
    }
    if (readsView) AgeView(now);
}

// Copies what is due under the lock and sends it without, so publishing loops do not wait for
// Redis.
bool RedisDirectory::WriteOwn(redisContext* c, Clock::time_point now) {
    std::vector<GameServerEntry> due;
    std::vector<std::string> gone;
    {
        const std::lock_guard lock(mutex);
        for (auto& [id, o] : own) {
            // An owner that has not published for ttl is no longer written, so its key runs out in
            // Redis by itself.
            const bool alive = now - o.heardAt < ttl;
            // A change 20 ms after the last write stays dirty until 50 ms have passed, and changes
            // in between go out as one write. The heartbeat renews the key's expiry when nothing
            // changed.
            const bool wanted = (o.dirty && now - o.writtenAt >= kMinWriteInterval) || now - o.writtenAt >= heartbeat;
            if (!alive || !wanted) continue;
            due.push_back(o.entry);
            o.dirty = false;
            o.writtenAt = now;
        }
        gone.assign(withdrawn.begin(), withdrawn.end());
        withdrawn.clear();
    }
    if (due.empty() && gone.empty()) return true;
    const auto start = Clock::now();
    for (const GameServerEntry& e : due) {
        // The record is sent with its length (%b), so zero bytes survive. SADD goes out with each
        // write and so puts back an id that a reader has removed from the set.
        const std::string record = EncodeServerRecord(e);
        redisAppendCommand(c, "SET %s %b PX %lld", Key("server", e.id).c_str(), record.data(), record.size(),
                           static_cast<long long>(ttl.count()));
        redisAppendCommand(c, "SADD %s %s", Key("servers", "all").c_str(), e.id.c_str());
    }
    for (const std::string& id : gone) {
        redisAppendCommand(c, "DEL %s", Key("server", id).c_str());
        redisAppendCommand(c, "SREM %s %s", Key("servers", "all").c_str(), id.c_str());
    }
    std::vector<Reply> replies;
    std::string error;
    if (!Collect(c, 2 * (due.size() + gone.size()), replies, error)) {
        Failed("write: " + error);
        return false;
    }
    Succeeded(MsSince(start));
    return true;
}

bool RedisDirectory::Refresh(redisContext* c, Clock::time_point now) {
    const auto start = Clock::now();
    const Reply members(static_cast<redisReply*>(redisCommand(c, "SMEMBERS %s", Key("servers", "all").c_str())));
    if (!members || members->type != REDIS_REPLY_ARRAY) {
        Failed(std::string("read: ") + (members && members->str ? members->str : c->errstr));
        return false;
    }
    std::vector<std::string> ids;
    std::vector<std::string> keys;
    for (size_t i = 0; i < members->elements; ++i) {
        ids.emplace_back(members->element[i]->str, members->element[i]->len);
        keys.push_back(Key("server", ids.back()));
    }
    auto fresh = std::make_shared<DirectoryView>();
    uint64_t bad = 0;
    if (!ids.empty()) {
        std::vector<const char*> argv{"MGET"};
        std::vector<size_t> lengths{4};
        for (const std::string& k : keys) argv.push_back(k.c_str()), lengths.push_back(k.size());
        const Reply values(
            static_cast<redisReply*>(redisCommandArgv(c, int(argv.size()), argv.data(), lengths.data())));
        if (!values || values->type != REDIS_REPLY_ARRAY || values->elements != ids.size()) {
            Failed(std::string("read: ") + c->errstr);
            return false;
        }
        std::vector<std::string> expired;
        for (size_t i = 0; i < ids.size(); ++i) {
            const redisReply* value = values->element[i];
            // MGET answers in key order, so element i belongs to ids[i]. A missing value means the
            // key ran out; its id must be removed by hand, as set members have no expiry of their
            // own.
            if (value->type != REDIS_REPLY_STRING) {
                expired.push_back(ids[i]);
                continue;
            }
            std::string error;
            auto entry = DecodeServerRecord(std::string(value->str, value->len), error);
            if (entry && entry->id != ids[i]) entry.reset(), error = "the entry names another server";
            if (!entry) {
                bad++;
                // A key is logged at its first bad entry, while bad counts it on every refresh:
                // one bad key over three successful refreshes adds 3.
                const std::lock_guard lock(mutex);
                if (loggedBadKeys.insert(keys[i]).second)
                    engine::log::Warn("directory: skipped the entry {}: {}", keys[i], error);
                continue;
            }
            fresh->servers[ids[i]] = std::move(*entry);
        }
        for (const std::string& id : expired)
            redisAppendCommand(c, "SREM %s %s", Key("servers", "all").c_str(), id.c_str());
        std::vector<Reply> replies;
        std::string error;
        if (!Collect(c, expired.size(), replies, error)) {
            Failed("write: " + error);
            return false;
        }
    }
    // Succeeded locks the mutex itself, so it has to run before the lock below.
    Succeeded(MsSince(start));
    const std::lock_guard lock(mutex);
    // The view is replaced, not edited, so readers holding the old pointer keep an unchanged one.
    // The higher version marks the new view.
    fresh->version = view->version + 1;
    view = std::move(fresh);
    viewFetchedAt = now;
    status.stale = false;
    status.badEntries += bad;
    reportedPastGrace = false;
    return true;
}

// Each failure counts in errors, but just the first of an outage is logged. Refresh clears stale,
// not Succeeded, because a write that works brings no new view.
void RedisDirectory::Failed(const std::string& what) {
    const std::lock_guard lock(mutex);
    status.errors++;
    status.reachable = false;
    status.stale = readsView;
    if (reportedDown) return;
    reportedDown = true;
    engine::log::Error("directory: redis at {}:{} unreachable ({}); {}", host, port, what,
                       readsView ? "serving the lobby from the last view, game servers keep their rooms"
                                 : "game servers keep their rooms");
}

void RedisDirectory::Succeeded(double latencyMs) {
    const std::lock_guard lock(mutex);
    status.latencyMs = latencyMs;
    status.reachable = true;
    if (!reportedDown) return;
    reportedDown = false;
    engine::log::Info("directory: redis at {}:{} reachable again", host, port);
}

void RedisDirectory::AgeView(Clock::time_point now) {
    const std::lock_guard lock(mutex);
    // With a grace of 5000 ms the old view is still served at 4999 ms and is replaced by an empty
    // one on the first pass from 5000 ms on. The flag makes this happen once until a refresh
    // succeeds.
    if (!status.stale || now - viewFetchedAt < grace || reportedPastGrace) return;
    reportedPastGrace = true;
    auto empty = std::make_shared<DirectoryView>();
    empty->version = view->version + 1;
    view = std::move(empty);
    engine::log::Error(
        "directory: no fresh view for {} ms, past the grace period: the lobby is empty until redis "
        "is back",
        std::chrono::duration_cast<std::chrono::milliseconds>(now - viewFetchedAt).count());
}

}  // namespace server
