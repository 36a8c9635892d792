#pragma once
/// Builds the race HUD in code, as a designer would lay it out on the 1280x720 reference canvas:
/// the start countdown, the speedometer, the in-race button bar, the daily-chore notices and the
/// on-screen driving controls of the three control schemes (the touch input shows the one the
/// profile selects). The race session binds them to the local car.
///
/// Widget paths below `parent`:
///   Hud/Countdown/Text, Hud/Speedometer/{Speed,Unit,Gear}, Hud/Buttons/{Reset,Camera,Quit,Settings},
///   Hud/Chores/{Flags,Airborne,Drift}/Text,
///   Hud/Controls/Arrows/{Left,Right,Gas,Brake,Handbrake},
///   Hud/Controls/Wheel/{Wheel,Gas,Brake,Handbrake}, Hud/Controls/Tilt/{Gas,Brake,Handbrake}
namespace engine::ui {
class Widget;
}

namespace baton {

class AccelerometerControlUI;
class ArrowsControlUI;
class ChoresRaceController;
class CountdownController;
class SpeedometerAnalog;
class StandardGameInput;
class SteerWheelControlUI;
class VehicleTouchInput;

struct RaceHud {
    engine::ui::Widget* root = nullptr;
    CountdownController* countdown = nullptr;
    SpeedometerAnalog* speedometer = nullptr;
    StandardGameInput* buttons = nullptr;
    ChoresRaceController* chores = nullptr;
    VehicleTouchInput* touchInput = nullptr;
    ArrowsControlUI* arrows = nullptr;
    SteerWheelControlUI* wheel = nullptr;
    AccelerometerControlUI* tilt = nullptr;
};

/// The HUD under `parent`; every part belongs to the scene.
RaceHud BuildRaceHud(engine::ui::Widget& parent);

}  // namespace baton
