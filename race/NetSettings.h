#pragma once
// The network constants every client of a room must agree on, and the
// smoothing factors remote cars are pulled toward their owner's state with.

#include <string_view>

namespace baton {

struct NetSettings {
    /// Given to the room service before connecting; only clients with the same version meet.
    static constexpr std::string_view gameVersion = "1.0";
    /// Room capacity, also required of rooms found by a random join.
    static constexpr int maxPlayersInRoom = 8;
    /// Position and rotation smoothing of remote cars (fractions of the way per
    /// received state), slow mode (close to the reported pose) and fast mode.
    static constexpr float SlowPosSyncLerp = 0.025f;
    static constexpr float SlowRotSyncLerp = 0.1f;
    static constexpr float FastPosSyncLerp = 0.08f;
    static constexpr float FastRotSyncLerp = 0.3f;
};

}  // namespace baton
