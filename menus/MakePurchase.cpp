#include "menus/MakePurchase.h"

#include <string>

#include "data/PlayerSave.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace baton {

bool MakePurchase(PlayerSave& player, std::string_view what, const std::function<void()>& change) {
    const std::string before = player.ToJson();
    change();
    if (player.SavePlayer()) return true;
    engine::json::Read(before, player);
    // Read writes the fields directly: raise the change events the displays follow.
    player.SetSoftMoney(player.SoftMoney());
    player.SetHardMoney(player.HardMoney());
    engine::log::Error("Purchase not saved, undone: {}", what);
    return false;
}

}  // namespace baton
