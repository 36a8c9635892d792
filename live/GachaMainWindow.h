#pragma once
// The gacha's front window: one of two boxes on a strip that slides between them,
// the box's name and its price per spin, and the prizes either box can hold. Both
// boxes draw from the same prize catalogue; they differ in price only. The box
// shown last sets the price the spin window charges (GachaSpinWindow::spinCost).

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "menus/framework/Window.h"
#include "platform/core/Routine.h"

namespace engine::ui {
class Button;
class Label;
class Widget;
}  // namespace engine::ui

namespace baton {

class BoxPrizeIcon;
class CarConfigSO;
class GatchaPrizesSO;

class GachaMainWindow : public Window {
public:
    engine::ui::Button* spinOpenButton = nullptr;
    engine::ui::Button* nextBoxButton = nullptr;
    engine::ui::Button* prizesOpenButton = nullptr;
    /// Makes one prize icon under the given parent (the icon "template").
    std::function<BoxPrizeIcon&(engine::ui::Widget& parent)> boxPrizeIconBlueprint;
    engine::ui::Widget* boxIconsContent = nullptr;
    const CarConfigSO* carConfigSo = nullptr;
    const GatchaPrizesSO* gatchaPrizesSo = nullptr;
    /// Display names of box 0 and box 1 (designer data).
    std::vector<std::string> boxesNames;
    engine::ui::Label* boxNameTxt = nullptr;
    engine::ui::Label* spinPrizeTxt = nullptr;
    /// Positions of the strip (its top-left, reference px) that show box 0 and box 1.
    glm::vec2 silverPos{0.0f}, goldPos{0.0f};
    /// The strip that slides between the boxes.
    engine::ui::Widget* boxContent = nullptr;
    /// Slide speed, strip widths per second.
    float boxMoveSpeed = 1.0f;
    int curBoxIndex = 0;
    engine::RoutineHandle boxMoveCor;

    /// Wires the buttons and makes one icon per catalogue prize.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    /// Shows box 0 at once.
    void Open() override;
    /// Shows the other box (the two alternate) and slides the strip there.
    void SelectNextBox();
    /// Price of one spin of box `index` (0 for a box the catalogue prices not).
    int SpinCost(int index) const;

private:
    void ShowBox();
    engine::Routine BoxMoveCor(glm::vec2 target);

    std::vector<engine::Subscription> clicks_;
};

}  // namespace baton
