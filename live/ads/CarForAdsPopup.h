#pragma once
/// CarForAdsPopup: the car-for-ads offer (window id CarForAds). Every closed rewarded video,
/// whatever requested it, counts towards targetCount; once the count is reached one
/// designer-chosen car can be claimed for free, once per profile. The count lives in the
/// profile (adsWatchedCount, never reset, rising past the target) and so does the claim
/// (adsToCarClaimed): after it the menu button is hidden on every later start and nothing is
/// wired.
///
/// The watch button is usable only while a video is available. Widgets belong to the scene.
#include <string>

#include "menus/framework/Window.h"
#include "platform/core/Subscription.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

namespace baton {

class CarForAdsPopup : public Window {
public:
    /// Menu button that opens the popup (history kept); hidden for good once the car is claimed.
    engine::ui::Button* openButton = nullptr;
    /// Shows a rewarded video.
    engine::ui::Button* watchButton = nullptr;
    /// Claims the car.
    engine::ui::Button* claimButton = nullptr;
    /// "watched/target" in the popup and on the open button; optional.
    engine::ui::Label* counterTxtWindow = nullptr;
    engine::ui::Label* counterTxtButton = nullptr;
    /// Marker on the open button while the car can be claimed; optional.
    engine::GameObject* attentionIconButton = nullptr;
    /// Videos needed.
    int targetCount = 3;
    /// Id of the car given away (designer data).
    std::string prizeCarId;
    /// True while the popup is open.
    bool isOpened = false;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;
    void Close() override;
    /// Counters, attention marker, watch and claim buttons from the profile's count.
    void UpdateState();
    /// A rewarded video was closed: one more counted, saved.
    void OnAdsEnd();
    /// Gives the car (refused, logged, when the player already owns it), saves, hides the open
    /// button and closes the popup.
    void Claim();

    void Update() override;
    void OnDestroy() override;

private:
    engine::Subscription openClick;
    engine::Subscription watchClick;
    engine::Subscription claimClick;
    engine::Subscription adsEnd;
};

}  // namespace baton
