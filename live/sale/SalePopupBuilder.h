#pragma once
/// Builds the sale popup in code, as a designer would place it: a centred panel with the title,
/// the car on sale (picture and name), the four discount labels with the marker under the
/// current one, the progress bar of the sale chores, the current level's purchase offer (one
/// purchase button per level, each selling its own product at its own price), and the list of
/// sale chores; plus its open button with the attention marker, which the menu scene moves
/// among the lobby's buttons.
///
/// Widget paths below the object named "SalePopup" (created under `parent`):
///   Panel/{Title,Close,Car,CarName,Hint,ProgressTrack,Progress},
///   Panel/Levels/Level{0..3}/{Indicator,Text}, Panel/Offer{0..3}/{Buy,Buy/Text},
///   Panel/Chores/Row/{Description,Done} (one Row per sale chore); Open/Attention.
#include <array>
#include <string>
#include <vector>

namespace engine {
class PurchaseButton;
namespace ui {
class Widget;
}
}  // namespace engine

namespace baton {

class CarIconsSO;
class DailyChoresSO;
class NameConfigSO;
class SalePopupWindow;

struct SaleOffer {
    /// Product sold at this level (a car at the level's discount).
    std::string productId;
    /// The discount's label ("-20%").
    std::string discountText;
};

struct SalePopupParts {
    SalePopupWindow* popup = nullptr;
    /// The purchase button of each level, for the purchase controller to listen to.
    std::vector<engine::PurchaseButton*> purchaseButtons;
};

/// The popup under `parent` selling `prizeCarId` through `offers` (level 0 to 3), over the chore
/// catalogue `chores` (which must outlive the scene); not yet registered or initialised. The
/// other catalogues are read while building only.
SalePopupParts BuildSalePopup(engine::ui::Widget& parent, const DailyChoresSO& chores, const CarIconsSO& icons,
                              const NameConfigSO& names, const std::string& prizeCarId,
                              const std::array<SaleOffer, 4>& offers);

}  // namespace baton
