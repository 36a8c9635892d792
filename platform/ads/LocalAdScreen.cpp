/*
 * Builds and animates a placeholder video screen. Open creates the canvas, attaches the component,
 * builds the widgets and then asks for the object to be kept across scene loads. The screen does
 * not count the time itself: its owner passes the seconds left to SetRemaining, while Update only
 * moves the band. The close button just raises OnClose, and the screen stays until Dismiss is
 * called.
 */
#include "platform/ads/LocalAdScreen.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace engine {
namespace {

namespace style = ui::style;

// Also sets the progress bar's width and the band's travel, so these follow a change of picture
// size.
constexpr glm::vec2 kVideoSize{880.0f, 440.0f};
constexpr float kBandWidth = 160.0f;
/// Reference px per second the band moves across the picture.
constexpr float kBandSpeed = 300.0f;

ui::Label& PlacedLabel(ui::Widget& parent, const char* name, std::string text, glm::vec2 pos, glm::vec2 size,
                       float font) {
    ui::Label& label = ui::CreateLabel(parent, name, std::move(text), font);
    label.SetRect(pos, size, {0.5f, 0.0f});
    return label;
}

}  // namespace

LocalAdScreen& LocalAdScreen::Open(Scene& scene, double videoSeconds) {
    ui::Canvas& canvas = ui::CreateCanvas(scene, "LocalAd", kSortOrder);
    auto& screen = *canvas.GetGameObject().AddComponent<LocalAdScreen>();
    screen.Build(videoSeconds);
    if (SceneManager* scenes = SceneManager::Current()) scenes->DontDestroyOnLoad(&canvas.GetGameObject());
    return screen;
}

void LocalAdScreen::Build(double videoSeconds) {
    // A length of zero or less becomes 1 s, because SetRemaining divides by it.
    totalSeconds = videoSeconds > 0.0 ? videoSeconds : 1.0;
    // Open has put this component on the canvas object, so the widget found here is the root for
    // all the others.
    auto& canvas = *GetGameObject().GetComponent<ui::Widget>();
    ui::Panel& backdrop = ui::CreatePanel(canvas, "Backdrop");
    backdrop.Stretch();
    backdrop.SetCornerRadius(0.0f);
    backdrop.SetColor({0.02f, 0.02f, 0.04f, 0.97f});
    PlacedLabel(backdrop, "Title", "Advertisement", {0.0f, 40.0f}, {600.0f, 56.0f}, style::kTitleFontSize);

    ui::Image& video = ui::Create<ui::Image>(backdrop, "Video");
    video.SetRect({0.0f, 120.0f}, kVideoSize, {0.5f, 0.0f});
    video.SetColor({0.16f, 0.24f, 0.42f, 1.0f});
    band = &ui::Create<ui::Image>(video, "Band");
    band->SetRect({0.0f, 0.0f}, {kBandWidth, kVideoSize.y});
    band->SetColor({0.35f, 0.55f, 0.90f, 0.6f});
    band->SetRaycastTarget(false);
    ui::Label& caption = ui::CreateLabel(video, "Caption", "Your video here", style::kTitleFontSize);
    caption.SetColor(style::kTextMuted);

    countdown = &PlacedLabel(backdrop, "Countdown", "", {0.0f, 580.0f}, {600.0f, 44.0f}, style::kFontSize);
    ui::Image& track = ui::Create<ui::Image>(backdrop, "ProgressTrack");
    track.SetRect({0.0f, 636.0f}, {kVideoSize.x, 10.0f}, {0.5f, 0.0f});
    track.SetColor(style::kTrack);
    progress = &ui::Create<ui::Image>(backdrop, "Progress");
    progress->SetRect({0.0f, 636.0f}, {kVideoSize.x, 10.0f}, {0.5f, 0.0f});
    progress->SetColor(style::kAccent);
    progress->SetFillMethod(ui::FillMethod::Horizontal);

    closeButton = &ui::CreateButton(backdrop, "Close", "Close");
    closeButton->SetRect({-24.0f, 24.0f}, {160.0f, style::kTouchTarget}, {1.0f, 0.0f});
    closeClick = closeButton->OnClick.Subscribe([this] { OnClose.Invoke(); });
    // Comes last because it writes to the countdown and progress widgets created above; the screen
    // then shows the full time before the owner's first update.
    SetRemaining(totalSeconds);
}

void LocalAdScreen::SetRemaining(double remainingSeconds) {
    if (remainingSeconds <= 0.0) {
        countdown->SetText("Reward earned");
    } else {
        // Rounded up, so 4.2 shows as 5 and 0.3 as 1; a zero is never shown while time is left.
        countdown->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(remainingSeconds))) + " s");
    }
    // With 6 s left of a 15 s video, 1 - 6/15 fills 0.6 of the bar. Overshoot below zero is held
    // at a full bar.
    const double played = remainingSeconds <= 0.0 ? 1.0 : 1.0 - remainingSeconds / totalSeconds;
    progress->SetFillAmount(static_cast<float>(played));
}

void LocalAdScreen::Dismiss() {
    // The object lives on until the end of the frame, so the listener goes first and a late click
    // cannot raise OnClose.
    closeClick.Reset();
    if (Scene* scene = GetGameObject().GetScene()) scene->Destroy(&GetGameObject());
}

void LocalAdScreen::Update() {
    const float span = kVideoSize.x - kBandWidth;
    // Unscaled time keeps the band moving when the game's time scale is zero. The phase wraps
    // after a trip there and back: 2 * (880 - 160) = 1440 px, or 4.8 s at 300 px/s.
    bandPhase = std::fmod(bandPhase + kBandSpeed * Time::UnscaledDeltaTime(), 2.0f * span);
    // The second half of the phase runs backwards: 500 gives x = 500, while 900 gives 1440 - 900 =
    // 540.
    const float x = bandPhase < span ? bandPhase : 2.0f * span - bandPhase;
    band->SetRect({x, 0.0f}, {kBandWidth, kVideoSize.y});
}

void LocalAdScreen::OnDestroy() { closeClick.Reset(); }

}  // namespace engine
