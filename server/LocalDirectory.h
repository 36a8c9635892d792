#pragma once
// The directory of one process (role all without Redis): the game loops'
// entries in a table the master reads directly. A loop that stops reporting
// drops out after the time-to-live, as it would from a shared directory.

#include "server/Directory.h"

#include <chrono>
#include <mutex>

namespace server {

class LocalDirectory final : public Directory {
public:
    explicit LocalDirectory(int ttlMs = 3000);

    void Publish(DirectoryUpdate update) override;
    void Withdraw(const std::string& serverId) override;
    std::shared_ptr<const DirectoryView> View() const override;
    NameClaim ClaimRoomName(const std::string& name, const std::string& serverId) override;
    DirectoryStatus Status() const override { return {}; }

private:
    /// The view to change: copied first while a reader still holds it.
    DirectoryView& Writable();
    void ExpireSilent();

    const std::chrono::milliseconds ttl;
    mutable std::mutex mutex;
    std::shared_ptr<DirectoryView> view = std::make_shared<DirectoryView>();
    std::map<std::string, std::chrono::steady_clock::time_point> lastHeard;
    /// Names masters claimed for rooms their servers have not reported yet.
    std::map<std::string, std::chrono::steady_clock::time_point> claimed;
};

}  // namespace server
