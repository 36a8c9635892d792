#pragma once
/// LocalAdScreen: the local ads network's own full-screen video, drawn over everything the game
/// shows: a dark backdrop, the "Advertisement" title, a placeholder picture with a moving band
/// (so a still frame tells a playing video from a frozen one), the countdown to the reward
/// with its progress bar, and a close button that is there from the start (the video is
/// skippable; closing early simply reports an unfinished video).
///
/// The screen sits on its own canvas (sort order kSortOrder) that survives scene loads, as a
/// real network's video does; the network opens it, feeds it the time left and dismisses it.
///
/// Widget paths: LocalAd/Backdrop/{Title,Video,Video/Band,Video/Caption,Countdown,Progress,Close}.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Scene;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

class LocalAdScreen : public Component {
public:
    /// Above every game canvas.
    static constexpr int kSortOrder = 1000;

    /// A new screen in `scene` (then kept across scene loads) for a video of `videoSeconds`.
    static LocalAdScreen& Open(Scene& scene, double videoSeconds);

    /// Shows `remainingSeconds` of the video left (0 or less: the reward is earned).
    void SetRemaining(double remainingSeconds);
    /// Removes the screen (at the end of the frame).
    void Dismiss();

    /// The viewer pressed the close button.
    Event<> OnClose;

    void Update() override;
    void OnDestroy() override;

private:
    void Build(double videoSeconds);

    double totalSeconds = 1.0;
    float bandPhase = 0.0f;
    ui::Image* band = nullptr;
    ui::Image* progress = nullptr;
    ui::Label* countdown = nullptr;
    ui::Button* closeButton = nullptr;
    Subscription closeClick;
};

}  // namespace engine
