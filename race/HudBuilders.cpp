/*
 * Assembles the race screens' widgets in code: the countdown, the round notices and the loading
 * overlay. Each builder creates a holder area under the given parent, puts the controller
 * component on it, wires the child widgets into the controller's pointers and returns the
 * controller by reference. The demo variant reuses the normal countdown and adds a component that
 * keeps it repeating.
 */
#include "race/HudBuilders.h"

#include "menus/WidgetBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "race/CountdownController.h"
#include "race/RoundHudController.h"
#include "race/SceneLoader.h"

namespace baton {
namespace {

namespace ui = engine::ui;

// Creates an empty notice whose box is one and a half times the font size high, so size 96 gives
// 144. Its colour starts with alpha 0, so setting the text alone does not make it visible.
ui::Label& Notice(ui::Widget& parent, const char* name, glm::vec2 position, float size) {
    ui::Label& label = ui::CreateLabel(parent, name, "", size);
    label.SetRect(position, {800.0f, size * 1.5f}, {0.5f, 0.0f});
    label.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    return label;
}

/// Shows the label again and counts down, then does it once more at the end, for ever.
void RunCountdownForever(CountdownController& countdown) {
    // The countdown hides its label before it calls back, so every round has to switch it on
    // again. The pointer is not checked here and must already be set.
    countdown.countdownTxt->SetActive(true);
    // The callback runs only after the routine's waits, so rounds follow one another and do not
    // nest on the stack.
    countdown.StartCountdown([&countdown] { RunCountdownForever(countdown); });
}

/// Restarts the gallery's countdown each time its page is shown (hiding the page ends the
/// countdown's routine with its object).
class CountdownLoop : public engine::Component {
public:
    explicit CountdownLoop(CountdownController& countdown) : countdown(countdown) {}
    void OnEnable() override { RunCountdownForever(countdown); }

private:
    // Refers to the countdown on the same object, as BuildCountdownDemo adds both there.
    CountdownController& countdown;
};

}  // namespace

CountdownController& BuildCountdown(ui::Widget& parent) {
    ui::Widget& holder = CreateArea(parent, "Countdown");
    auto& countdown = *holder.GetGameObject().AddComponent<CountdownController>();
    // The label gets its own child object, so hiding it leaves the holder, and with it the
    // countdown routine, active.
    ui::Label& text = ui::CreateLabel(holder, "Text", "", 160.0f);
    text.SetRect({0.0f, 0.0f}, {400.0f, 220.0f}, {0.5f, 0.5f});
    text.SetColor(ui::style::kAccent);
    countdown.countdownTxt = &text;
    return countdown;
}

CountdownController& BuildCountdownDemo(ui::Widget& parent) {
    CountdownController& countdown = BuildCountdown(parent);
    // Added after BuildCountdown has set countdownTxt, which the loop uses as soon as it is
    // enabled.
    countdown.GetGameObject().AddComponent<CountdownLoop>(countdown);
    return countdown;
}

RoundHudController& BuildRoundHud(ui::Widget& parent) {
    ui::Widget& holder = CreateArea(parent, "RoundHud");
    auto& hud = *holder.GetGameObject().AddComponent<RoundHudController>();
    hud.roundTxt = &Notice(holder, "Round", {0.0f, 40.0f}, ui::style::kTitleFontSize);
    hud.tryTxt = &Notice(holder, "Try", {0.0f, 110.0f}, ui::style::kFontSize);
    hud.resultTxt = &Notice(holder, "Result", {0.0f, 300.0f}, 96.0f);
    return hud;
}

SceneLoader& BuildLoadingOverlay(ui::Widget& parent) {
    ui::Widget& holder = CreateArea(parent, "LoadingScreen");
    auto& loader = *holder.GetGameObject().AddComponent<SceneLoader>();
    ui::Panel& overlay = ui::CreatePanel(holder, "Loading");
    overlay.Stretch();
    overlay.SetColor(ui::style::kFieldBackground);
    // The group sits on the panel that holds the title, bar and percentage, so one fade value
    // covers them all, while the loader itself stays on the holder outside it.
    loader.fadeGroup = overlay.GetGameObject().AddComponent<ui::CanvasGroup>();
    ui::Label& title = ui::CreateLabel(overlay, "Title", "Baton", 120.0f);
    title.SetRect({0.0f, -60.0f}, {800.0f, 160.0f}, {0.5f, 0.5f});
    ui::Image& bar = ui::Create<ui::Image>(overlay, "Bar");
    bar.SetRect({0.0f, 120.0f}, {800.0f, 36.0f}, {0.5f, 0.5f});
    bar.SetColor(ui::style::kTrack);
    bar.SetCornerRadius(18.0f);
    // A child of the bar, stretched over it with the same corner radius; 18 is half the bar's
    // height of 36, which makes the ends round.
    ui::Image& fill = ui::Create<ui::Image>(bar, "Fill");
    fill.Stretch();
    fill.SetColor(ui::style::kAccent);
    fill.SetCornerRadius(18.0f);
    fill.SetFillMethod(ui::FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    loader.loadingFill = &fill;
    ui::Label& percent = ui::CreateLabel(overlay, "Percent", "%", ui::style::kFontSize);
    percent.SetRect({0.0f, 180.0f}, {300.0f, 50.0f}, {0.5f, 0.5f});
    loader.loadingPercent = &percent;
    return loader;
}

}  // namespace baton
