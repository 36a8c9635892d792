#pragma once
/// Builds the three gacha windows in code, as a designer would lay them out on the 1280x720
/// reference canvas. The menu scene registers them in its main manager.
///
/// Widget paths (each root created under `parent`):
///   GachaMain/Panel/{Back,Title,BoxName,SpinPrice,Spin,NextBox,Prizes,Boxes/Strip/{Silver,Gold},
///                    Icons/<"Prize <carID>">/{Frame,Icon}}
///   GachaSpin/Panel/{Back,Title,Cost,Instant,Prizes,Spin0..3,Wheel/Content/Card<i>/{Icon,Info}},
///   GachaSpin/CarPrize/Panel/{Text,Picture,Confirm}, GachaSpin/MoneyPrize/Panel/{Text,Picture,Confirm}
///   GachaPrizes/Panel/{Back,Title,List/Content/<carId>/{Select,Name}},
///   GachaPrizes/PrizeDialog/Panel/{Text,Variant0 (take),Variant1 (sell),Cancel}
namespace engine::ui {
class Widget;
}

namespace baton {

class ContentCatalogues;
class GachaMainWindow;
class GachaPrizesWindow;
class GachaSpinWindow;

struct GachaWindows {
    GachaMainWindow* main = nullptr;
    GachaSpinWindow* spin = nullptr;
    GachaPrizesWindow* prizes = nullptr;
};

/// The windows under `parent`, not yet registered or initialised; `catalogues` must outlive
/// them. Owned by the scene.
GachaWindows BuildGachaWindows(engine::ui::Widget& parent, const ContentCatalogues& catalogues);

}  // namespace baton
