#pragma once
// The menu scene's windows built in code, as a designer would lay them out on
// a 1280x720 reference canvas named "Menu". Widget paths (for tests and bots):
//   Menu/FirstCar/Panel/{Previous,Select,Next,Title}
//   Menu/Lobby/Panel/{Garage,CarShop,PartsUpgrade,Gacha,Race,Settings,PlayerName,PlayerName/Text}
//   Menu/Garage/Panel/{Back,Stats,List/Content/<carId>/{Select,Buttons/Equip,Buttons/Sell},
//                      Place0..2,Drive0..2,SellDialog/{Text,Confirm,Cancel}}
//   Menu/GaragePicker/Panel/{Back,Select,List/Content/<carId>/Select}
//   Menu/NameLobby/Panel/{Input,Apply,Back}
//   Menu/TopBar/{Money,HardMoney,Level}, Menu/Turntable (the touch drag area turning the car)
//   the race mode and track choice windows: see race/choice/TrackChoiceWindows.h
//   Menu/CarShop/Panel/{Back,CarName,Buy,Lease,Stats,List/Content/<carId>/{Select,Price}},
//   Menu/CarShop/{BuyDialog,LeaseDialog}/Panel/{Text,Confirm,Variant0,Cancel}
//   Menu/PartsUpgrade/...: see menus/PartsUpgradeWindowBuilder.h (its bars: Panel/Stats)
//   Menu/GachaMain, Menu/GachaSpin, Menu/GachaPrizes: see live/GachaWindowsBuilder.h
//   Menu/DailyChores/Panel/...: see live/DailyChoresPopupBuilder.h; its open button is
//   Menu/Lobby/Panel/Chores
//   Menu/SalePopup/Panel/...: see live/sale/SalePopupBuilder.h; its open button is
//   Menu/Lobby/Panel/Sale (with Attention)
//   Menu/CarForAds/Panel/...: see live/ads/CarForAdsPopupBuilder.h; its open button is
//   Menu/Lobby/Panel/CarForAds (with Counter, Attention)
//   Menu/IAPShop, Menu/SpecialOffer, Menu/MintsBattle: see live/iap/IAPShopPopupBuilder.h and
//   live/offers/{SpecialOffer,MintsBattle}WindowBuilder.h; their open buttons are
//   Menu/Lobby/Panel/{Shop,SpecialOffer,MintsBattle}, the shop's also Menu/TopBar/Shop; the
//   local store's dialog is StoreDialog/Panel/Box/{Buy,Cancel}

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "live/GachaWindowsBuilder.h"
#include "live/sale/SalePopupBuilder.h"
#include "menus/framework/ModalWindowBinary.h"
#include "race/choice/TrackChoiceWindows.h"

namespace engine {
class Scene;
namespace ui {
class Canvas;
class Widget;
}  // namespace ui
}  // namespace engine

namespace baton {

class CarForAdsPopup;
class CarShopWindow;
class ContentCatalogues;
class DailyChoresPopup;
class FirstCarSelectionWindow;
class GarageCarSelectWindow;
class GarageWindow;
class IAPController;
class IAPShopPopup;
class MintsBattleWindow;
class SpecialOfferWindow;
class LobbyWindow;
class NameEnterWindow;
class PartsUpgradeWindow;
class SettingsWindow;
class ValueDisplay;

struct MenuWindows {
    engine::ui::Canvas* canvas = nullptr;
    FirstCarSelectionWindow* firstCar = nullptr;
    LobbyWindow* lobby = nullptr;
    GarageWindow* garage = nullptr;
    GarageCarSelectWindow* picker = nullptr;
    NameEnterWindow* nameLobby = nullptr;
    SettingsWindow* settings = nullptr;
    TrackChoiceWindows trackChoice;
    CarShopWindow* shop = nullptr;
    PartsUpgradeWindow* upgrade = nullptr;
    GachaWindows gacha;
    /// The daily chores popup (for the popup manager).
    DailyChoresPopup* chores = nullptr;
    /// The sale popup with its purchase buttons, and the car-for-ads popup (for the popup manager).
    SalePopupParts sale;
    CarForAdsPopup* carForAds = nullptr;
    /// The in-app shop, the special offer and the mints battle (for the popup manager), and the
    /// controller granting every purchase; set by BuildPurchaseWindows.
    IAPShopPopup* iapShop = nullptr;
    SpecialOfferWindow* specialOffer = nullptr;
    MintsBattleWindow* mintsBattle = nullptr;
    IAPController* iapController = nullptr;
    std::vector<ValueDisplay*> displays;
    engine::ui::Widget* turntable = nullptr;
    /// The garage's sale dialog (owned here, used by the garage window).
    std::shared_ptr<ModalWindowBinary> sellDialog;
};

/// Builds every window, not yet registered or initialised. `catalogues` must outlive the scene.
MenuWindows BuildMenuWindows(engine::Scene& scene, const ContentCatalogues& catalogues);

/// Adds to `out` the windows that sell through the store (shop, special offer, mints battle),
/// their open buttons, the purchase controller listening to every purchase button (the sale's
/// too) and the local store's dialog. Starts the purchase service over the content's product
/// catalogue when it is not running (once per run: it outlives the scene).
void BuildPurchaseWindows(engine::Scene& scene, MenuWindows& out, const ContentCatalogues& catalogues,
                          const std::filesystem::path& contentDir);

}  // namespace baton
