#include "server/LocalDirectory.h"

namespace server {

namespace {

// A claim whose ticket was never used is forgotten after this long.
constexpr std::chrono::seconds kClaimLifetime{60};

}  // namespace

LocalDirectory::LocalDirectory(int ttlMs) : ttl(ttlMs) {}

DirectoryView& LocalDirectory::Writable() {
    if (view.use_count() > 1) view = std::make_shared<DirectoryView>(*view);
    view->version++;
    return *view;
}

void LocalDirectory::Publish(DirectoryUpdate update) {
    const std::lock_guard lock(mutex);
    lastHeard[update.server.id] = std::chrono::steady_clock::now();
    for (const DirectoryRoom& room : update.changed) claimed.erase(room.name);
    const std::string id = update.server.id;
    ApplyUpdate(Writable().servers[id], std::move(update));
    ExpireSilent();
}

void LocalDirectory::Withdraw(const std::string& serverId) {
    const std::lock_guard lock(mutex);
    lastHeard.erase(serverId);
    Writable().servers.erase(serverId);
}

void LocalDirectory::ExpireSilent() {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(claimed, [&](const auto& claim) { return now - claim.second > kClaimLifetime; });
    for (auto it = lastHeard.begin(); it != lastHeard.end();) {
        if (now - it->second < ttl) {
            ++it;
            continue;
        }
        Writable().servers.erase(it->first);
        it = lastHeard.erase(it);
    }
}

std::shared_ptr<const DirectoryView> LocalDirectory::View() const {
    const std::lock_guard lock(mutex);
    return view;
}

// A name is taken while some server holds the room or a master has claimed
// it and its server has not yet reported it.
NameClaim LocalDirectory::ClaimRoomName(const std::string& name, const std::string&) {
    const std::lock_guard lock(mutex);
    for (const auto& [id, server] : view->servers)
        if (server.rooms.contains(name)) return NameClaim::Taken;
    return claimed.try_emplace(name, std::chrono::steady_clock::now()).second ? NameClaim::Claimed : NameClaim::Taken;
}

}  // namespace server
