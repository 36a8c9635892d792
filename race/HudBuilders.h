#pragma once
/// Builds the countdown, the round notices and the loading overlay in code, as a designer would
/// place them. Each returns its component; the widgets belong to the scene.
///
/// Widget paths below `parent`: Countdown/Text; RoundHud/{Round,Try,Result};
/// Loading (the fading overlay) with Loading/Bar/Fill and Loading/Percent.
namespace engine::ui {
class Widget;
}

namespace baton {

class CountdownController;
class RoundHudController;
class SceneLoader;

/// The start countdown: a large centred label, shown until the countdown hides it.
CountdownController& BuildCountdown(engine::ui::Widget& parent);

/// For the widget gallery: a countdown that starts at once and starts again each time it ends.
CountdownController& BuildCountdownDemo(engine::ui::Widget& parent);

/// The stunt notices: round and attempt near the top, the result in the middle, all transparent
/// until shown.
RoundHudController& BuildRoundHud(engine::ui::Widget& parent);

/// The loading overlay: a full-screen panel with a progress bar and a percentage, faded by a
/// canvas group. The loader's fields sceneName, thisSceneName and loadOnStart are left to the
/// caller.
SceneLoader& BuildLoadingOverlay(engine::ui::Widget& parent);

}  // namespace baton
