/*
 * Builds a grid of sliders and drive type buttons that edit the test spawner's current car while
 * it runs. One table gives each slider its cell, its range and a pair of functions to read and
 * write the car. Build lays the grid out once from Start; after that a moved slider goes through
 * Write to the car, and LateUpdate copies the car's values back to the widgets every frame. The
 * car is looked up at each use and not kept, so the controls follow whichever car the spawner
 * holds.
 */
#include "vehicles/tools/ConfiguratorHelper.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tuning/VehicleTuning.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/tools/TestSpawner.h"

namespace baton {
namespace {

using engine::VehicleController;
using engine::VehicleTuning;

// The field is a template argument, so each one gets a plain function of its own whose address can
// sit in the slider table.
template <float VehicleTuning::*P>
float ReadTuning(const VehicleController& c) {
    return c.Tuning().*P;
}

template <float VehicleTuning::*P>
void WriteTuning(VehicleController& c, float v) {
    // The tuning is changed in a copy and set as a whole, so the other fields go back with the
    // values they had.
    VehicleTuning t = c.Tuning();
    t.*P = v;
    c.SetTuning(t);
}

template <float VehicleTuning::*P>
TuningSlider Tuning(const char* name, int column, int row, float min, float max) {
    return {name, column, row, min, max, &ReadTuning<P>, &WriteTuning<P>};
}

// The suspension sliders show this wheel for the whole car, while their writers set every wheel
// that has a collider. Wheels with differing values therefore become equal once the slider is
// moved. Null when there are no wheels or the first has no collider; the readers then show 0.
const engine::WheelCollider* FirstWheel(const VehicleController& c) {
    return c.Wheels().empty() ? nullptr : c.Wheels().front().collider.Get();
}

float ReadFrictionBalance(const VehicleController& c) { return c.Tuning().tireFrictionBalance; }
void WriteFrictionBalance(VehicleController& c, float v) {
    c.SetTireFrictionBalance(v);
    c.SetDefaultTireFrictionBalance(v);  // the live balance returns to this every physics step
}

// Mass belongs to the rigid body and not to the tuning, hence the separate pair of functions.
// Without a body it reads as 0 and writing does nothing.
float ReadMass(const VehicleController& c) { return c.CachedRigidbody() ? c.CachedRigidbody()->Mass() : 0.0f; }
void WriteMass(VehicleController& c, float v) {
    if (engine::Rigidbody* body = c.CachedRigidbody()) body->SetMass(v);
}

float ReadDamper(const VehicleController& c) {
    const engine::WheelCollider* w = FirstWheel(c);
    return w ? w->GetSuspensionSpring().damper : 0.0f;
}
void WriteDamper(VehicleController& c, float v) {
    for (auto& wheel : c.Wheels()) {
        if (engine::WheelCollider* w = wheel.collider.Get()) {
            // The spring is read, changed and set back whole, so its other settings stay as they
            // are on each wheel.
            engine::SuspensionSpring spring = w->GetSuspensionSpring();
            spring.damper = v;
            w->SetSuspensionSpring(spring);
        }
    }
}

float ReadTravel(const VehicleController& c) {
    const engine::WheelCollider* w = FirstWheel(c);
    return w ? w->SuspensionDistance() : 0.0f;
}
void WriteTravel(VehicleController& c, float v) {
    for (auto& wheel : c.Wheels()) {
        if (engine::WheelCollider* w = wheel.collider.Get()) w->SetSuspensionDistance(v);
    }
}

// Indexed by the numeric value of engine::DriveType, both for the buttons and for the label in
// LateUpdate, so the order here has to match that enum.
constexpr const char* kDriveTypes[3] = {"AWD", "FWD", "RWD"};

/// Puts `w` over the part of its parent between the anchors, `inset` reference px in.
void Place(engine::ui::Widget& w, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 inset = glm::vec2(0.0f)) {
    w.SetAnchors(anchorMin, anchorMax);
    // The inset is added at one corner and taken off at the opposite one: (8, 2) leaves the widget
    // 16 px narrower and 4 px shorter than the part between its anchors.
    w.SetOffsets(inset, -inset);
}

}  // namespace

const std::vector<TuningSlider>& ConfiguratorHelper::Sliders() {
    // Made on the first call and kept until the program ends. The cells and slider callbacks point
    // at these entries, so the list must not change afterwards. The two numbers after each name
    // are column and row: columns 0 and 3 are full, and column 1 uses rows 9 to 11 plus row 1 for
    // the drive type, so a new entry needs a cell outside those.
    static const std::vector<TuningSlider> sliders{
        Tuning<&VehicleTuning::centerOfMassPosition>("ComZ", 0, 0, 0.1f, 0.9f),
        Tuning<&VehicleTuning::centerOfMassHeightOffset>("ComY", 0, 1, -1.0f, 1.0f),
        Tuning<&VehicleTuning::maxSpeedForward>("MaxFwrdSpeed", 0, 2, 10.0f, 150.0f),
        Tuning<&VehicleTuning::maxSpeedReverse>("MaxBkSpeed", 0, 3, 10.0f, 150.0f),
        Tuning<&VehicleTuning::tireFriction>("TireFriction", 0, 4, 0.0f, 3.0f),
        Tuning<&VehicleTuning::antiRoll>("AntiRoll", 0, 5, 0.0f, 1.0f),
        Tuning<&VehicleTuning::maxSteerAngle>("MaxSteerAngle", 0, 6, 0.0f, 89.0f),
        Tuning<&VehicleTuning::aeroDrag>("AeroDrag", 0, 7, 0.0f, 4.0f),
        Tuning<&VehicleTuning::aeroDownforce>("AeroDownforce", 0, 8, 0.0f, 2.0f),
        Tuning<&VehicleTuning::rollingResistance>("RollingResistance", 0, 9, 0.0f, 1.0f),
        Tuning<&VehicleTuning::maxDriveForce>("MaxDriveForce", 0, 10, 500.0f, 20000.0f),
        Tuning<&VehicleTuning::maxDriveSlip>("MaxDriveSlip", 0, 11, 0.0f, 20.0f),
        Tuning<&VehicleTuning::driveForceToMaxSlip>("DriveForceToMaxSlip", 3, 0, 100.0f, 2000.0f),
        Tuning<&VehicleTuning::forceCurveShape>("ForceCurveShape", 3, 1, 0.0001f, 0.9999f),
        Tuning<&VehicleTuning::maxBrakeForce>("MaxBrakeForce", 3, 2, 500.0f, 10000.0f),
        Tuning<&VehicleTuning::brakeForceToMaxSlip>("BrakeForceToMaxSlip", 3, 3, 100.0f, 3000.0f),
        Tuning<&VehicleTuning::driveBalance>("DriveBalance", 3, 4, 0.0f, 1.0f),
        Tuning<&VehicleTuning::brakeBalance>("BrakeBalance", 3, 5, 0.0f, 1.0f),
        {"TireFrictionBalance", 3, 6, 0.3f, 0.7f, &ReadFrictionBalance, &WriteFrictionBalance},
        Tuning<&VehicleTuning::aeroBalance>("AeroBalance", 3, 7, 0.0f, 1.0f),
        Tuning<&VehicleTuning::handlingBias>("HandlingBias", 3, 8, 0.0f, 1.0f),
        Tuning<&VehicleTuning::tractionControlRatio>("TractionCtrlRatio", 3, 9, 0.0f, 1.0f),
        Tuning<&VehicleTuning::brakeAssistRatio>("BrakeAssistRatio", 3, 10, 0.0f, 1.0f),
        Tuning<&VehicleTuning::steeringAssistRatio>("SteeringAssistRatio", 3, 11, 0.0f, 1.0f),
        {"Mass", 1, 9, 500.0f, 5000.0f, &ReadMass, &WriteMass},
        {"SuspensionDamper", 1, 10, 1500.0f, 5000.0f, &ReadDamper, &WriteDamper},
        {"SuspensionDistance", 1, 11, 0.05f, 0.4f, &ReadTravel, &WriteTravel},
    };
    return sliders;
}

// Null when the spawner is gone or has no car at the moment, so each caller has to check.
engine::VehicleController* ConfiguratorHelper::Car() const {
    const TestSpawner* spawner = testSpawner.Get();
    return spawner ? spawner->CurrentController() : nullptr;
}

void ConfiguratorHelper::Start() { Build(); }

engine::ui::Widget& ConfiguratorHelper::MakeCell(const char* name, int column, int row) {
    // A see-through backing keeps the labels readable over the sky and the ground.
    auto& cell = engine::ui::CreatePanel(*panel, name);
    cell.SetColor({0.10f, 0.13f, 0.20f, 0.6f});
    // The size of one cell as a share of the panel. In a grid of 4 x 12, column 3 and row 11 give
    // 0.75 to 1 across and about 0.917 to 1 along the rows.
    const glm::vec2 size(1.0f / static_cast<float>(columnsCount), 1.0f / static_cast<float>(rowsCount));
    Place(cell, glm::vec2(column, row) * size, glm::vec2(column + 1, row + 1) * size, {6.0f, 2.0f});
    return cell;
}

void ConfiguratorHelper::Build() {
    engine::ui::Widget* root = parent.Get();
    // The table reaches column 3 and row 11, so a smaller grid would put cells outside the panel;
    // the test also keeps zero counts out of the division in MakeCell.
    if (root == nullptr || columnsCount < 4 || rowsCount < 12) {
        engine::log::Error("Tuning panel not built: it needs a parent widget and a grid of at least 4 x 12 cells");
        return;
    }
    panel = &engine::ui::Create<engine::ui::Widget>(*root, "Tuning");
    Place(*panel, {0.0f, 0.0f}, {1.0f, 1.0f});
    // The panel spans its whole parent, so as a pointer target it would catch clicks meant for
    // what lies beneath the gaps between cells.
    panel->SetRaycastTarget(false);
    for (const TuningSlider& s : Sliders()) {
        engine::ui::Widget& cell = MakeCell(s.name, s.column, s.row);
        auto& label = engine::ui::CreateLabel(cell, "Label", s.name, labelFontSize);
        Place(label, {0.0f, 0.0f}, {1.0f, 0.5f});
        auto& slider = engine::ui::Create<engine::ui::Slider>(cell, "Slider");
        Place(slider, {0.0f, 0.5f}, {1.0f, 1.0f}, {8.0f, 2.0f});
        // The range is set before the callback is attached, so a value change it may cause does
        // not reach the car.
        slider.SetRange(s.min, s.max);
        cells.push_back({&s, &slider, &label});
        // Here s refers to an entry of the static table and not to a loop copy, which is why the
        // callback can hold it by reference after the loop has ended.
        subscriptions.push_back(slider.OnValueChanged.Subscribe([this, &s](float v) { Write(s, v); }));
    }
    BuildDriveType(MakeCell("DriveType", 1, 1));
}

void ConfiguratorHelper::BuildDriveType(engine::ui::Widget& cell) {
    driveTypeLabel = &engine::ui::CreateLabel(cell, "Label", "Drive Type:", labelFontSize);
    Place(*driveTypeLabel, {0.0f, 0.0f}, {1.0f, 0.5f});
    for (int i = 0; i < 3; ++i) {
        engine::ui::Button& b = engine::ui::CreateButton(cell, kDriveTypes[i], kDriveTypes[i]);
        Place(b, {i / 3.0f, 0.5f}, {(i + 1) / 3.0f, 1.0f}, {2.0f, 1.0f});
        if (auto* text = b.Find<engine::ui::Label>("Text")) text->SetFontSize(labelFontSize);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        subscriptions.push_back(b.OnClick.Subscribe([this, i] {
            engine::VehicleController* c = Car();
            // Clicking the type already in use does nothing, so the setter is called only for a
            // real change.
            if (c && static_cast<int>(c->CarDriveType()) != i) c->SetCarDriveType(static_cast<engine::DriveType>(i));
        }));
    }
}

void ConfiguratorHelper::Write(const TuningSlider& s, float value) {
    engine::VehicleController* c = Car();
    if (c == nullptr) return;
    // The threshold is the smallest positive float, so in practice any difference counts: 0.5
    // against 0.5 is skipped, while 0.5 against 0.50000006 is written. A NaN on either side fails
    // the comparison and is not written.
    if (std::abs(value - s.read(*c)) > std::numeric_limits<float>::denorm_min()) s.write(*c, value);
}

void ConfiguratorHelper::LateUpdate() {
    engine::ui::Widget* p = panel.Get();
    // There is no panel when Build refused or the widget has gone; the widgets in cells are its
    // children, so they must not be touched then.
    if (p == nullptr) return;
    engine::VehicleController* c = Car();
    // Set before the check for a missing car, so that the panel also disappears when there is
    // none.
    p->SetActive(opened && c != nullptr);
    if (c == nullptr) return;
    for (const Cell& cell : cells) {
        const float value = cell.slider->read(*c);
        // A notifying set would raise OnValueChanged and send the displayed value back to the car
        // through Write.
        cell.widget->SetValueWithoutNotify(value);
        // The text takes the number read from the car and not the slider's position, printed in
        // short form: 0.5 shows as "0.5" and 14000 as "14000".
        cell.label->SetText(fmt::format("{}: {:g}", cell.slider->name, value));
    }
    if (driveTypeLabel) {
        driveTypeLabel->SetText(fmt::format("Drive Type: {}", kDriveTypes[static_cast<int>(c->CarDriveType())]));
    }
}

}  // namespace baton
