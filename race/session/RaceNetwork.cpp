/*
 * Finds players in the current room by a linear search on actor number. The result points into the
 * room's own list, so don't hold it across room changes.
 */
#include "race/session/RaceNetwork.h"

#include <algorithm>

namespace baton {

namespace net = engine::net;

const net::NetPlayer* RaceNetwork::FindPlayer(int32_t actorNumber) const {
    const net::NetRoom* room = Room();
    if (!room) return nullptr;
    auto it = std::find_if(room->players.begin(), room->players.end(),
                           [&](const net::NetPlayer& p) { return p.actorNumber == actorNumber; });
    return it == room->players.end() ? nullptr : &*it;
}

const net::NetPlayer* RaceNetwork::LocalPlayer() const { return FindPlayer(LocalActorNumber()); }

}  // namespace baton
