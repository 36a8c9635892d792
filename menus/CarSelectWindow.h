#pragma once
// The base of every window that picks a car from a list: buttons built from
// the car catalogue through a chain of filters, the selected car on display
// and its stats as bars. The garage, its place picker, the first-car choice and
// the car shop derive from it.

#include <functional>
#include <string>
#include <vector>

#include "data/CarConfig.h"
#include "menus/DisplayCarModule.h"
#include "menus/framework/Window.h"

namespace engine::ui {
class Widget;
}

namespace baton {

class CarConfigSO;
class CarSelectButton;
class CarStatsComparisonUI;

using CarConfigFilterDelegate = std::function<std::vector<CarConfig>(const std::vector<CarConfig>&)>;

class CarSelectWindow : public Window {
public:
    const CarConfigSO* carConfigSo = nullptr;
    DisplayCarModule displayCarModule;
    /// The list container the entries go into.
    engine::ui::Widget* content = nullptr;
    /// Makes one entry inside the container (the entry "template").
    std::function<CarSelectButton&(engine::ui::Widget& content)> selectButtonBlueprint;
    CarStatsComparisonUI* carStatsComparisonUI = nullptr;  ///< optional
    CarConfig selectedCarCfg;
    std::vector<CarConfigFilterDelegate> filters;
    std::function<void()> applyAction, discardAction;
    std::vector<CarSelectButton*> selectButtons;

    const std::string& CurrentCarId() const { return currentCarId_; }
    /// A copy of the catalogue passed through every filter in order.
    std::vector<CarConfig> FilteredConfigs() const;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Close() override;
    virtual void OnSelect(const std::string& /*id*/) {}

    /// Rebuilds the list: every entry destroyed (last first), one per filtered config.
    void UpdateButtons();
    /// Shows the car `id` (the player's own if owned, else a catalogue car) and
    /// its stats (an owned car's with its upgrades), marks it in the list. Re-selecting the current car does nothing;
    /// an id the catalogue lacks is logged and changes nothing.
    void SelectCar(const std::string& id);
    void ClearSelection();
    void UpdateSelection();

    /// Whether the profile owns a car with this id.
    static bool PlayerOwns(const std::string& id);

protected:
    std::string currentCarId_;
};

}  // namespace baton
