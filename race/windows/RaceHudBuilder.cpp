/*
 * Creates the widgets and components of the race HUD and wires them to each other. BuildRaceHud
 * makes one root area, then passes it with a RaceHud to the four local build functions, which each
 * fill in their own fields of that struct. The pattern repeats: make an area or panel, add the
 * controlling component to its object, create the child widgets, and store their addresses in the
 * component. The three control schemes share their pedal layout through one template, and are
 * handed to the touch input as a table once they are complete.
 */
#include "race/windows/RaceHudBuilder.h"

#include "live/ChoresRaceController.h"
#include "menus/WidgetBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "race/HudBuilders.h"
#include "race/StandardGameInput.h"
#include "vehicles/gauges/SpeedometerAnalog.h"
#include "vehicles/input/AccelerometerControlUI.h"
#include "vehicles/input/ArrowsControlUI.h"
#include "vehicles/input/SteerWheelControlUI.h"
#include "vehicles/input/VehicleTouchInput.h"

namespace baton {
namespace {

namespace ui = engine::ui;
using glm::vec2;

constexpr const char* kGearForward = "hud/gear_d";
constexpr const char* kGearNeutral = "hud/gear_n";
constexpr const char* kGearReverse = "hud/gear_r";
constexpr ui::Color kControl{0.10f, 0.13f, 0.20f, 0.55f};

// Offsets count from the anchor, with y growing downwards: {0, 0} is the top left corner and {1,
// 1} the bottom right, so buttons at the right or bottom edge need negative offsets to move
// inwards.
ui::Button& HudButton(ui::Widget& parent, const char* name, const char* caption, vec2 pos, vec2 size, vec2 anchor) {
    ui::Button& b = ui::CreateButton(parent, name, caption);
    b.SetRect(pos, size, anchor);
    return b;
}

// A translucent pedal or steering button in a bottom corner of the screen.
ui::Button& ControlButton(ui::Widget& parent, const char* name, const char* caption, vec2 pos, vec2 size, vec2 anchor) {
    ui::Button& b = HudButton(parent, name, caption, pos, size, anchor);
    b.SetColor(kControl);
    return b;
}

// Makes one scheme: an area, its control component and the three pedals that the component reads.
// The area is handed back through `areaOut` so that the caller can add the steering widgets, which
// differ between schemes.
template <typename Control>
Control& Scheme(ui::Widget& controls, const char* name, ui::Widget*& areaOut) {
    ui::Widget& area = CreateArea(controls, name);
    areaOut = &area;
    Control& control = *area.GetGameObject().AddComponent<Control>();
    // The pedals sit on the right of every scheme: gas, brake below it, the handbrake left of both.
    control.AccelerationButton = &ControlButton(area, "Gas", "GAS", {-30, -150}, {150, 130}, {1, 1});
    // Brake and handbrake stand 370 - 200 = 170 apart; with the brake 150 wide, that leaves a gap
    // of 20.
    control.DecelerationButton = &ControlButton(area, "Brake", "BRAKE", {-200, -30}, {150, 100}, {1, 1});
    control.HandbrakeButton = &ControlButton(area, "Handbrake", "HB", {-370, -30}, {120, 100}, {1, 1});
    return control;
}

void BuildControls(ui::Widget& hud, RaceHud& out) {
    ui::Widget& controls = CreateArea(hud, "Controls");
    out.touchInput = controls.GetGameObject().AddComponent<VehicleTouchInput>();
    // Each Scheme call below points this at its new area, so a scheme's own buttons have to be
    // added before the next call.
    ui::Widget* area = nullptr;
    out.arrows = &Scheme<ArrowsControlUI>(controls, "Arrows", area);
    out.arrows->TurnLeftButton = &ControlButton(*area, "Left", "<", {30, -30}, {150, 130}, {0, 1});
    out.arrows->TurnRigthButton = &ControlButton(*area, "Right", ">", {200, -30}, {150, 130}, {0, 1});
    out.wheel = &Scheme<SteerWheelControlUI>(controls, "Wheel", area);
    // The button is the invisible touch surface of the wheel, 260 by 260. What the player sees is
    // the graphic stretched over it.
    ui::Button& wheelButton = ControlButton(*area, "Wheel", "", {40, -30}, {260, 260}, {0, 1});
    wheelButton.SetColor({0, 0, 0, 0});
    auto& graphic = ui::Create<SteerWheelGraphic>(wheelButton, "Graphic");
    graphic.Stretch();
    // The graphic covers the whole button, so it must let touches through or the button beneath
    // would not get them.
    graphic.SetRaycastTarget(false);
    out.wheel->SteerWheelButton = &wheelButton;
    out.wheel->wheelGraphic = &graphic;
    out.tilt = &Scheme<AccelerometerControlUI>(controls, "Tilt", area);
    // The table is filled after the three schemes exist, since it holds their addresses, and
    // before UpdateControlType, which picks from the types listed here. Arrows is the starting
    // choice.
    out.touchInput->controls = {
        {ControlType::Arrows, out.arrows}, {ControlType::SteeringWheel, out.wheel}, {ControlType::Gyroscope, out.tilt}};
    out.touchInput->UpdateControlType(ControlType::Arrows);
}

void BuildSpeedometer(ui::Widget& hud, RaceHud& out) {
    // The gauge refers to its gear sprites by name, so flat coloured ones are provided under these
    // names first.
    EnsureFlatSprite(kGearForward, ui::style::kAccent);
    EnsureFlatSprite(kGearNeutral, ui::style::kTextMuted);
    EnsureFlatSprite(kGearReverse, {0.85f, 0.2f, 0.2f, 1.0f});
    ui::Panel& panel = ui::CreatePanel(hud, "Speedometer");
    panel.SetRect({-20, 20}, {220, 120}, {1, 0});
    auto& gauge = *panel.GetGameObject().AddComponent<SpeedometerAnalog>();
    ui::Label& speed = ui::CreateLabel(panel, "Speed", "000", 64.0f);
    speed.SetRect({10, 4}, {150, 80});
    ui::Label& unit = ui::CreateLabel(panel, "Unit", "km/h", ui::style::kSmallFontSize);
    unit.SetRect({10, 80}, {150, 32});
    ui::Image& gear = ui::Create<ui::Image>(panel, "Gear");
    gear.SetRect({170, 40}, {36, 36});
    // Half of the 36 side, which turns the square into a disc.
    gear.SetCornerRadius(18);
    gauge.speedTxt = &speed;
    gauge.speedModeTxt = &unit;
    gauge.gearImage = &gear;
    // The order is by position: forward, neutral, reverse.
    gauge.gearSprites = {kGearForward, kGearNeutral, kGearReverse};
    out.speedometer = &gauge;
}

void BuildButtons(ui::Widget& hud, RaceHud& out) {
    ui::Widget& bar = CreateArea(hud, "Buttons");
    auto& buttons = *bar.GetGameObject().AddComponent<StandardGameInput>();
    // With a width of 150, the x steps of 160 (20, 180, 340, 500) leave 10 between neighbours.
    const vec2 size{150, 60};
    buttons.resetButton = &HudButton(bar, "Reset", "Reset", {20, 20}, size, {0, 0});
    buttons.switchCameraCodeButton = &HudButton(bar, "Camera", "Camera", {180, 20}, size, {0, 0});
    buttons.settingsButton = &HudButton(bar, "Settings", "Settings", {340, 20}, size, {0, 0});
    buttons.quitButton = &HudButton(bar, "Quit", "Quit", {500, 20}, size, {0, 0});
    out.buttons = &buttons;
}

// Makes one notice panel per chore kind from the table below. A further kind needs just another
// row there, as position and wiring follow from the loop.
void BuildChores(ui::Widget& hud, RaceHud& out) {
    ui::Widget& area = CreateArea(hud, "Chores");
    auto& chores = *area.GetGameObject().AddComponent<ChoresRaceController>();
    struct Kind {
        const char* name;
        const char* caption;
        DailyChoresTypes type;
    };
    const Kind kinds[] = {{"Flags", "Flags", DailyChoresTypes::CollectFlags},
                          {"Airborne", "Airborne m", DailyChoresTypes::TotalAirborne},
                          {"Drift", "Drift", DailyChoresTypes::Drift}};
    float y = 100;
    for (const Kind& kind : kinds) {
        ui::Panel& panel = ui::CreatePanel(area, kind.name);
        panel.SetRect({20, y}, {260, 44});
        ui::Label& caption = ui::CreateLabel(panel, "Caption", kind.caption, ui::style::kSmallFontSize);
        caption.SetRect({14, 4}, {140, 36});
        caption.SetAlignment(ui::Align::Left);
        RaceChoreDisplay display;
        display.type = kind.type;
        // The controller gets the panel's object as well as the value label, so it can switch the
        // whole notice and not just its text.
        display.panel = &panel.GetGameObject();
        display.valTxt = &ui::CreateLabel(panel, "Text", "", ui::style::kSmallFontSize);
        display.valTxt->SetRect({150, 4}, {96, 36});
        display.valTxt->SetAlignment(ui::Align::Right);
        chores.choreDisplays.push_back(display);
        // Notices start hidden, so an idle chore takes up no space on the screen at the start of a
        // race.
        panel.SetActive(false);
        // A panel height of 44 plus a gap of 8: the notices start at 100, 152 and 204.
        y += 52;
    }
    out.chores = &chores;
}

}  // namespace

// The struct holds plain pointers into the scene, so they are valid just as long as the widgets
// under `parent` are.
RaceHud BuildRaceHud(ui::Widget& parent) {
    RaceHud hud;
    ui::Widget& root = CreateArea(parent, "Hud");
    hud.root = &root;
    BuildControls(root, hud);
    BuildSpeedometer(root, hud);
    BuildButtons(root, hud);
    BuildChores(root, hud);
    hud.countdown = &BuildCountdown(root);
    return hud;
}

}  // namespace baton
