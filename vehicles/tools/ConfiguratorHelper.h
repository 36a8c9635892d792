#pragma once
/// The car lab's live tuning panel: a grid of columnsCount x rowsCount cells over the screen,
/// one slider per tuning parameter of the spawned car (each with a "<Name>: <value>" label)
/// and a drive-type selector. Moving a slider writes the new value onto the car at once, so
/// the change is felt while driving; every frame the sliders show the car's current values.
/// The panel is hidden while the spawner has no car.
///
/// Layout (column, row): the chassis and drive parameters down column 0, the balances and
/// assists down column 3, mass and suspension at the bottom of column 1, the drive type at
/// (1, 1): see Sliders(). The friction balance slider also moves the controller's default
/// friction balance, which the controller returns to in every physics step.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Subscription.h"

namespace engine {
class VehicleController;
namespace ui {
class Label;
class Slider;
class Widget;
}  // namespace ui
}  // namespace engine

namespace baton {

class CarConfigSO;
class TestSpawner;

/// One slider of the panel: its label, cell, range, and how it reads and writes the car.
struct TuningSlider {
    const char* name;
    int column;
    int row;
    float min;
    float max;
    float (*read)(const engine::VehicleController&);
    void (*write)(engine::VehicleController&, float);
};

class ConfiguratorHelper : public engine::Component {
public:
    const CarConfigSO* carConfigSo = nullptr;
    engine::Handle<TestSpawner> testSpawner;
    /// The widget the panel is built in (a canvas); required.
    engine::Handle<engine::ui::Widget> parent;
    float labelFontSize = 16.0f;  ///< reference px
    int rowsCount = 12;
    int columnsCount = 4;

    /// Every slider of the panel, in table order.
    static const std::vector<TuningSlider>& Sliders();

    /// The panel (built when the helper starts), or null.
    engine::ui::Widget* Panel() const { return panel.Get(); }
    /// Shows or hides the panel (it still hides itself while there is no car).
    void SetOpen(bool open) { opened = open; }
    bool IsOpen() const { return opened; }

    void Start() override;
    void LateUpdate() override;

private:
    struct Cell {
        const TuningSlider* slider;
        engine::ui::Slider* widget;
        engine::ui::Label* label;
    };

    void Build();
    void BuildDriveType(engine::ui::Widget& cell);
    engine::ui::Widget& MakeCell(const char* name, int column, int row);
    void Write(const TuningSlider& s, float value);
    engine::VehicleController* Car() const;

    engine::Handle<engine::ui::Widget> panel;
    engine::ui::Label* driveTypeLabel = nullptr;
    std::vector<Cell> cells;
    std::vector<engine::Subscription> subscriptions;
    bool opened = true;
};

}  // namespace baton
