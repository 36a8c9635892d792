#pragma once
/// Makes a purchase on the profile (money taken, goods given) and stores it before any window
/// shows it as done. When the store cannot take it, the profile is put back exactly as it was
/// before the purchase and the failure is logged: the player never sees a purchase the next
/// start would not have. A stored profile is one record written in one durable commit, so a
/// process killed at any point leaves either the profile from before the purchase or the one
/// after it, never money spent on nothing.
#include <functional>
#include <string_view>

namespace baton {

class PlayerSave;

/// Runs `change` on `player`, then saves. On a failed save the profile is read back from its
/// own text taken before `change` (the money displays are told), "Purchase not saved, undone:
/// <what>" is logged and the result is false.
bool MakePurchase(PlayerSave& player, std::string_view what, const std::function<void()>& change);

}  // namespace baton
