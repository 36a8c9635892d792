#pragma once

namespace baton {

/// Where a mints-battle prize stands for the player.
enum class MintsBattlePrizeState { InsufficientFunds = 0, CanClaim = 1, Claimed = 2 };

}  // namespace baton
