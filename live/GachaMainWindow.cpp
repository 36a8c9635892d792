/*
 * Switches between two boxes and leads to the spin and prizes windows. Init subscribes the buttons
 * and fills the icon row once, and Open returns to the first box. A switch changes the name and
 * price at once, while a routine moves the strip over the following frames. The price also goes
 * into the static GachaSpinWindow::spinCost, which links the two windows.
 */
#include "live/GachaMainWindow.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "data/CarConfigSO.h"
#include "data/GatchaPrizesSO.h"
#include "live/BoxPrizeIcon.h"
#include "live/GachaSpinWindow.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"

namespace baton {

namespace {

constexpr float kArrived = 0.1f;  // reference px

void PlaceAt(engine::ui::Widget& w, glm::vec2 position) { w.SetRect(position, w.Size()); }

}  // namespace

int GachaMainWindow::SpinCost(int index) const {
    if (!gatchaPrizesSo || index < 0 || index >= static_cast<int>(gatchaPrizesSo->spinCosts.size())) return 0;
    return gatchaPrizesSo->spinCosts[static_cast<std::size_t>(index)];
}

void GachaMainWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    auto open = [this](engine::ui::Button* b, WindowID id) {
        if (b) clicks_.push_back(b->OnClick.Subscribe([this, id] { windowManager->Open(id, true); }));
    };
    open(spinOpenButton, WindowID::GachaSpin);
    open(prizesOpenButton, WindowID::GachaPrizes);
    if (nextBoxButton) clicks_.push_back(nextBoxButton->OnClick.Subscribe([this] { SelectNextBox(); }));
    if (!gatchaPrizesSo || !boxIconsContent || !boxPrizeIconBlueprint || !carConfigSo) return;
    for (const GatchaPrize& prize : gatchaPrizesSo->prizes) {
        BoxPrizeIcon& icon = boxPrizeIconBlueprint(*boxIconsContent);
        icon.GetGameObject().SetName(icon.GetGameObject().Name() + " " + prize.carID);
        icon.Init(prize, *carConfigSo);
    }
}

void GachaMainWindow::Open() {
    Window::Open();
    curBoxIndex = 0;
    // A slide left over from an earlier visit would pull the strip away from the first box again,
    // so it ends before the strip is placed.
    StopRoutine(boxMoveCor);
    if (boxContent) PlaceAt(*boxContent, silverPos);
    ShowBox();
}

void GachaMainWindow::SelectNextBox() {
    curBoxIndex = curBoxIndex + 1 == 2 ? 0 : curBoxIndex + 1;
    ShowBox();
    // The running slide has to stop before a new one starts, or two routines would pull the strip
    // towards opposite targets.
    StopRoutine(boxMoveCor);
    boxMoveCor = StartRoutine(BoxMoveCor(curBoxIndex == 1 ? goldPos : silverPos));
}

void GachaMainWindow::ShowBox() {
    const auto index = static_cast<std::size_t>(curBoxIndex);
    if (boxNameTxt) boxNameTxt->SetText(index < boxesNames.size() ? boxesNames[index] : "");
    if (spinPrizeTxt) spinPrizeTxt->SetText(fmt::format("{} DP", SpinCost(curBoxIndex)));
    // The spin window reads this static for its totals and, in its Open, for the cost text, so it
    // has to be current before that window opens.
    GachaSpinWindow::spinCost = SpinCost(curBoxIndex);
}

engine::Routine GachaMainWindow::BoxMoveCor(glm::vec2 target) {
    if (!boxContent) co_return;
    while (glm::length(boxContent->OffsetMin() - target) > kArrived) {
        const glm::vec2 at = boxContent->OffsetMin();
        const float step = boxContent->Size().x * boxMoveSpeed * engine::Time::DeltaTime();
        const glm::vec2 toGo = target - at;
        const float distance = glm::length(toGo);
        // A 720 px strip at speed 1 moves 14.4 px in a 0.02 s frame. When no more than one step
        // remains the strip lands exactly on the target, so it cannot overshoot and swing back.
        // The division is never by zero, because the loop runs only while the distance is above
        // kArrived.
        PlaceAt(*boxContent, distance <= step ? target : at + toGo / distance * step);
        co_await engine::NextFrame();
    }
}

}  // namespace baton
