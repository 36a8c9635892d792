#pragma once
/// Builds the mints battle in code, as a designer would place it: a centred panel with a title,
/// the player's mints, a close button, one card per prize (two rows of four) and the buy
/// confirmation.
///
/// Widget paths below the object named "MintsBattle" (created under `parent`):
///   Panel/{Title,Mints,Close}, Panel/Prizes/Prize<i>/{Description,Cost,Cost/Count,Claim,Done},
///   Panel/BuyDialog/Panel/{Text,Confirm,Cancel}; the card Prize<i> is the prize's button.
#include <vector>

#include "live/offers/MintBattlePrize.h"

namespace engine::ui {
class Widget;
}

namespace baton {

class MintsBattleWindow;

/// The ladder the menu offers: money, hard money, the x2 boost and two cars, costs rising.
std::vector<MintBattlePrize> DefaultMintsBattlePrizes();

/// The window under `parent` over `prizes` (their buttons are set here), not yet registered or
/// initialised (its open button is the caller's to add). Owned by the scene.
MintsBattleWindow& BuildMintsBattleWindow(engine::ui::Widget& parent, std::vector<MintBattlePrize> prizes);

}  // namespace baton
