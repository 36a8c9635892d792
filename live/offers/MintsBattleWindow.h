#pragma once
/// The mints battle (window MintsBattle): a fixed list of prizes bought with mints, each once.
/// A prize's index is its position in `prizes`; bought indexes go to the profile's
/// mintBattleClaimedIndexes. An x2 boost prize also counts as claimed while a boost runs, a car
/// prize whenever its car is owned. The open button hides once every prize is bought.
#include <vector>

#include "live/offers/MintBattlePrize.h"
#include "live/offers/MintsBattlePrizeState.h"
#include "menus/framework/ModalWindowBinary.h"
#include "menus/framework/Window.h"

namespace engine::ui {
class Label;
}

namespace baton {

class MintsBattleWindow : public Window {
public:
    using MintBattlePrize = baton::MintBattlePrize;
    using MintsBattlePrizeState = baton::MintsBattlePrizeState;

    engine::ui::Button* openButton = nullptr;
    /// Marker on the open button while some prize can be bought.
    engine::GameObject* attentionIcon = nullptr;
    /// In display order; each with its button set.
    std::vector<MintBattlePrize> prizes;
    /// "Buy {description} for {cost}" before spending.
    ModalWindowBinary buyConfirmModal;
    engine::ui::Label* mintsDisplay = nullptr;
    /// The prize being bought (an index into prizes), or -1.
    int targetPrize = -1;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void UpdatePrizes();
    MintsBattlePrizeState CalcState(const MintBattlePrize& prize) const;
    /// Asks to confirm buying `prize` (one of prizes).
    void Claim(const MintBattlePrize& prize);
    void OnBuyConfirm(bool result);
    /// Gives the player a car, unless one with that id is owned already (logged).
    void AddPlayerCar(const std::string& id);
    void OnUpdateMints(int count);
    /// The confirmation text for the target prize.
    std::string ConfirmText() const;

private:
    int IndexOf(const MintBattlePrize& prize) const;
    bool IsBought(int index) const;
    void UpdateOpenButton();

    engine::Subscription mintsChanged;
    engine::Subscription openClick;
};

}  // namespace baton
