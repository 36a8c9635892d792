#pragma once
/// Builds the special offer in code, as a designer would place it: a centred panel with a title,
/// a close button, a progress bar and one card per step (left to right), each with its car, a
/// buy button priced by the store, a "Locked" cover and an "Owned" mark.
///
/// Widget paths below the object named "SpecialOffer" (created under `parent`):
///   Panel/{Title,Close,Progress}, Panel/Steps/Step<i>/{Car,Cost/Buy,Claimed,Locked}.
#include <string>
#include <vector>

#include "data/SerializableDictionary.h"
#include "live/offers/MintBattlePrize.h"

namespace engine {
class PurchaseButton;
namespace ui {
class Widget;
}
}  // namespace engine

namespace baton {

class NameConfigSO;
class SpecialOfferWindow;

struct SpecialOfferParts {
    SpecialOfferWindow* window = nullptr;
    /// One per step, for the purchase controller to listen to.
    std::vector<engine::PurchaseButton*> purchaseButtons;
};

/// The products of the offer's steps, step 0 first.
std::vector<std::string> DefaultSpecialOfferProducts();

/// The window under `parent` selling `stepProducts` one after another. The car of step i is the
/// car its product grants in `prizes`; buying it moves the progress to i + 1. A step whose
/// product grants no car is logged and shows no car. Not yet registered or initialised (its
/// open button is the caller's to add). Owned by the scene; `names` is read while building.
SpecialOfferParts BuildSpecialOfferWindow(engine::ui::Widget& parent, const std::vector<std::string>& stepProducts,
                                          const SerializableDictionary<std::string, MintBattlePrize>& prizes,
                                          const NameConfigSO& names);

}  // namespace baton
