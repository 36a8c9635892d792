#pragma once
// The directory of a cluster, kept in Redis. Each game server's entry (its
// address, figures and rooms, DirectoryRecord.h) is one key written with a
// time-to-live, so a server that dies drops out by itself once it expires;
// a set lists the servers' ids for the masters to read them all. A name
// claim key keeps two masters from creating the same room before its server
// reports it.
//
// One thread of its own talks to Redis: it writes this process's game
// servers (soon after a change, and at every heartbeat while their loops
// report) and, for a master, reads the whole directory on its refresh
// cadence into the view View() hands out. Nothing of the loops waits on it.
// When Redis cannot be reached, game servers go on with their rooms, and
// masters serve from their last view for the grace period (then from an
// empty one), saying so in the log and the status.

#include "server/Directory.h"
#include "server/ServerConfig.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

struct redisContext;

namespace server {

class RedisDirectory final : public Directory {
public:
    /// `readsView`: this process has a master, which needs the whole directory.
    RedisDirectory(std::string host, uint16_t port, const ServerConfig& config, bool readsView);
    ~RedisDirectory() override;
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;

    /// Reads "redis://HOST:PORT"; false when `url` is not that.
    static bool ParseUrl(const std::string& url, std::string& host, uint16_t& port);

    /// Starts the thread; the first exchange is tried at once.
    void Start();

    void Publish(DirectoryUpdate update) override;
    void Withdraw(const std::string& serverId) override;
    std::shared_ptr<const DirectoryView> View() const override;
    NameClaim ClaimRoomName(const std::string& name, const std::string& serverId) override;
    DirectoryStatus Status() const override;

private:
    using Clock = std::chrono::steady_clock;

    /// One of this process's game servers, as its loop last reported it.
    struct Own {
        GameServerEntry entry;
        Clock::time_point heardAt;
        Clock::time_point writtenAt;
        bool dirty = true;
    };

    void Run();
    /// One round: reconnect if needed, write what is due, refresh the view if due.
    void Exchange(Clock::time_point now);
    bool WriteOwn(redisContext* link, Clock::time_point now);
    bool Refresh(redisContext* link, Clock::time_point now);
    void Failed(const std::string& what);
    void Succeeded(double latencyMs);
    /// Past the grace period the view is emptied: its rooms may be long gone.
    void AgeView(Clock::time_point now);
    std::string Key(const std::string& kind, const std::string& name) const;

    const std::string host;
    const uint16_t port;
    const std::string prefix;
    const std::chrono::milliseconds ttl;
    const std::chrono::milliseconds heartbeat;
    const std::chrono::milliseconds refreshEvery;
    const std::chrono::milliseconds grace;
    const std::chrono::milliseconds claimTtl;
    const bool readsView;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::map<std::string, Own> own;
    std::set<std::string> withdrawn;
    std::shared_ptr<const DirectoryView> view = std::make_shared<DirectoryView>();
    Clock::time_point viewFetchedAt = Clock::now();
    Clock::time_point nextRefresh = Clock::now();
    DirectoryStatus status;
    std::set<std::string> loggedBadKeys;
    bool poked = false;  ///< a loop reported news for the thread
    bool reportedDown = false;
    bool reportedPastGrace = false;

    std::mutex claimMutex;
    redisContext* claimLink = nullptr;

    redisContext* link = nullptr;
    Clock::time_point nextConnect = Clock::now();
    std::atomic<bool> stopping{false};
    std::thread thread;
};

}  // namespace server
