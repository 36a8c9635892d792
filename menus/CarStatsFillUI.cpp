/*
 * Turns two fractions into overlapping bars, a number and a colour code for gain or loss. The
 * fills and the number are updated even with one bar missing, while colours and order need both.
 */
#include "menus/CarStatsFillUI.h"

#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {

namespace {

constexpr engine::ui::Color kWhite{1, 1, 1, 1};
constexpr engine::ui::Color kGreen{0, 1, 0, 1};
constexpr engine::ui::Color kRed{1, 0, 0, 1};
constexpr engine::ui::Color kClear{0, 0, 0, 0};

// Draw order follows sibling order; the later sibling is drawn in front.
void PutInFront(engine::ui::Image& front, engine::ui::Image& back) {
    engine::Transform& f = front.GetTransform();
    engine::Transform* parent = f.Parent();
    if (parent == nullptr || back.GetTransform().Parent() != parent) {
        return;
    }
    // Detaching and re-attaching makes it the last sibling, hence drawn on top.
    f.SetParent(nullptr, false);
    f.SetParent(parent, false);
}

}  // namespace

void CarStatsFillUI::UpdateVals(float curVal, float newVal) {
    if (curBar) curBar->SetFillAmount(curVal);
    if (newBar) newBar->SetFillAmount(newVal);
    float shown = newVal > 0.0f ? newVal : curVal;
    if (valueText) valueText->SetText(engine::format::TwoDecimals(shown * 100.0));
    if (curBar == nullptr || newBar == nullptr) {
        return;
    }
    // Tested first, because a zero would otherwise count as a loss and paint the current bar red.
    if (newVal == 0.0f) {
        newBar->SetColor(kClear);
        curBar->SetColor(kWhite);
    } else if (curVal < newVal) {
        newBar->SetColor(kGreen);
        curBar->SetColor(kWhite);
        // With 0.4 against 0.6, white covers up to 0.4 and green shows from there to 0.6.
        PutInFront(*curBar, *newBar);
        curInFront_ = true;
    } else if (curVal > newVal) {
        newBar->SetColor(kWhite);
        curBar->SetColor(kRed);
        PutInFront(*newBar, *curBar);
        curInFront_ = false;
    }
}

}  // namespace baton
