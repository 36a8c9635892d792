/*
 * Compares rooms with wanted lobby properties and merges updates into server entries.
 */
#include "server/Directory.h"

namespace server {

bool DirectoryRoom::Matches(const engine::net::PropertyTable& expected) const {
    for (const auto& [key, value] : expected) {
        const auto it = lobbyProperties.find(key);
        if (it == lobbyProperties.end() || !(it->second == value)) return false;
    }
    return true;
}

void ApplyUpdate(GameServerEntry& entry, DirectoryUpdate&& update) {
    // Set aside because the next assignment replaces the whole entry, rooms included.
    std::map<std::string, DirectoryRoom> rooms = std::move(entry.rooms);
    entry = std::move(update.server);
    // Removals go first, so a name in both lists stays.
    for (const std::string& name : update.removed) rooms.erase(name);
    for (DirectoryRoom& room : update.changed) rooms[room.name] = std::move(room);
    entry.rooms = std::move(rooms);
}

}  // namespace server
