/*
 * Checks how a car statistic is drawn when an upgrade is being considered: two overlapping bars
 * and a number. Both values are fractions, and how the proposed one compares with the current one
 * decides the colours, the number shown and which bar lies in front. A single component is fed all
 * cases in turn, so each update must also replace what the one before left behind.
 */
#include <gtest/gtest.h>

#include "menus/CarStatsFillUI.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

namespace baton {
namespace {

namespace ui = engine::ui;

TEST(CarStatsFillUI, ColoursNumberAndDrawOrderFollowTheProposal) {
    const ui::Color white{1, 1, 1, 1}, green{0, 1, 0, 1}, red{1, 0, 0, 1}, clear{0, 0, 0, 0};
    struct Case {
        float cur, next;
        ui::Color curColor, newColor;
        const char* number;
        bool curInFront;
    };
    // The number is the fraction times 100 with no needless zeros: 0.75 becomes "75" and 0.1234
    // becomes "12.34". A proposal of 0 means none was made, while a negative one is drawn as a
    // loss.
    const Case cases[] = {
        {0.5f, 0.0f, white, clear, "50", true},        // no proposal: the current value
        {0.5f, 0.75f, white, green, "75", true},       // gain: green behind the white current bar
        {0.75f, 0.5f, red, white, "50", false},        // loss: the red current bar sticks out behind
        {0.1234f, -1.0f, red, white, "12.34", false},  // negative: a loss, the current value shown
    };
    engine::Scene scene("s");
    ui::Canvas& canvas = ui::CreateCanvas(scene, "c");
    auto* fill = canvas.GetGameObject().AddComponent<CarStatsFillUI>();
    ui::Widget& row = ui::Create<ui::Widget>(canvas, "Row");
    fill->newBar = &ui::Create<ui::Image>(row, "New");
    fill->curBar = &ui::Create<ui::Image>(row, "Cur");
    fill->valueText = &ui::CreateLabel(row, "Value", "");
    for (const Case& c : cases) {
        fill->UpdateVals(c.cur, c.next);
        EXPECT_EQ(fill->curBar->GetColor(), c.curColor) << c.cur << " vs " << c.next;
        EXPECT_EQ(fill->newBar->GetColor(), c.newColor) << c.cur << " vs " << c.next;
        EXPECT_EQ(fill->valueText->Text(), c.number);
        EXPECT_EQ(fill->CurInFront(), c.curInFront);
        // Children are drawn in order, so the bar that comes later in the row covers the other.
        const auto& kids = row.GetTransform().Children();
        bool curLast = std::find(kids.begin(), kids.end(), &fill->curBar->GetTransform()) >
                       std::find(kids.begin(), kids.end(), &fill->newBar->GetTransform());
        EXPECT_EQ(curLast, c.curInFront) << "drawn later = in front";
    }
}

}  // namespace
}  // namespace baton
