#pragma once
// The menu scene's windows built in code, as a designer would lay them out on
// a 1280x720 reference canvas named "Menu". Widget paths (for tests and bots):
//   Menu/FirstCar/Panel/{Previous,Select,Next,Title}
//   Menu/Lobby/Panel/{Garage,CarShop,PartsUpgrade,Gacha,Race,Settings,PlayerName,PlayerName/Text}
//   Menu/Garage/Panel/{Back,List/Content/<carId>/{Select,Buttons/Equip,Buttons/Sell},
//                      Place0..2,Drive0..2,SellDialog/{Text,Confirm,Cancel}}
//   Menu/GaragePicker/Panel/{Back,Select,List/Content/<carId>/Select}
//   Menu/NameLobby/Panel/{Input,Apply,Back}
//   Menu/TopBar/{Money,HardMoney,Level}, Menu/Turntable (the touch drag area turning the car)
//   the race mode and track choice windows: see race/choice/TrackChoiceWindows.h

#include <array>
#include <memory>
#include <vector>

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

class ContentCatalogues;
class FirstCarSelectionWindow;
class GarageCarSelectWindow;
class GarageWindow;
class LobbyWindow;
class NameEnterWindow;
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
    std::vector<ValueDisplay*> displays;
    engine::ui::Widget* turntable = nullptr;
    /// The garage's sale dialog (owned here, used by the garage window).
    std::shared_ptr<ModalWindowBinary> sellDialog;
};

/// Builds every window, not yet registered or initialised. `catalogues` must outlive the scene.
MenuWindows BuildMenuWindows(engine::Scene& scene, const ContentCatalogues& catalogues);

}  // namespace baton
