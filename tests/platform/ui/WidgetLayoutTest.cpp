// Placement of widgets: anchors and offsets, canvas scaling across screens,
// and the layout containers.

#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/VerticalLayout.h"

namespace engine::ui::test {
namespace {

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_FLOAT_EQ(r.min.x, min.x);
    EXPECT_FLOAT_EQ(r.min.y, min.y);
    EXPECT_FLOAT_EQ(r.max.x, max.x);
    EXPECT_FLOAT_EQ(r.max.y, max.y);
}

TEST_F(UiTest, SetRectPlacesTheBoxAtItsAnchorPoint) {
    struct Case {
        glm::vec2 position, anchor, min;
    };
    // A 200x100 box in the 1280x720 canvas.
    const Case cases[] = {
        {{10, 20}, {0, 0}, {10, 20}},        // top-left corner 10/20 in
        {{0, 0}, {0.5f, 0.5f}, {540, 310}},  // centred
        {{-20, 20}, {1, 0}, {1060, 20}},     // top-right corner 20 px in from the right
        {{0, -10}, {0.5f, 1}, {540, 610}},   // bottom centre, 10 px up
    };
    Panel& box = CreatePanel(canvas, "Box");
    for (const Case& c : cases) {
        box.SetRect(c.position, {200, 100}, c.anchor);
        UiSystem::Instance().Layout();
        ExpectRect(box.ScreenRect(), c.min, c.min + glm::vec2(200, 100));
    }
}

TEST_F(UiTest, StretchedChildFollowsItsParentWithMargins) {
    Panel& outer = CreatePanel(canvas, "Outer");
    outer.SetRect({100, 100}, {400, 300});
    Panel& inner = CreatePanel(outer, "Inner");
    inner.Stretch(10);
    UiSystem::Instance().Layout();
    ExpectRect(inner.ScreenRect(), {110, 110}, {490, 390});
}

TEST_F(UiTest, CanvasScalesTheReferenceLayoutToEveryScreen) {
    struct Case {
        glm::vec2 screen;
        float scale;
        glm::vec2 buttonMin;  // a 200x80 box anchored bottom-right, 20 px in
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f, {1060, 620}},
        {{2560, 1440}, 2.0f, {2120, 1240}},  // desktop 1440p: everything twice as large
        {{2400, 1080}, 1.5f, {2070, 930}},   // wide phone: height decides, the canvas is wider
        {{1024, 768}, 0.8f, {848, 688}},     // tablet 4:3: width decides
    };
    Panel& box = CreatePanel(canvas, "Box");
    box.SetRect({-20, -20}, {200, 80}, {1, 1});
    for (const Case& c : cases) {
        UiSystem::Instance().SetScreenSize(c.screen);
        UiSystem::Instance().Layout();
        EXPECT_FLOAT_EQ(canvas.Scale(), c.scale);
        ExpectRect(canvas.ScreenRect(), {0, 0}, c.screen);
        EXPECT_NEAR(box.ScreenRect().min.x, c.buttonMin.x, 1e-3);
        EXPECT_NEAR(box.ScreenRect().min.y, c.buttonMin.y, 1e-3);
        EXPECT_NEAR(box.ScreenRect().Width(), 200 * c.scale, 1e-3);
    }
}

TEST_F(UiTest, VerticalLayoutStacksVisibleChildrenAndFitsContent) {
    Panel& list = CreatePanel(canvas, "List");
    list.SetRect({0, 0}, {300, 10});
    auto* layout = list.GetGameObject().AddComponent<VerticalLayout>();
    layout->SetPadding({5, 10, 5, 10});
    layout->SetSpacing(4);
    layout->SetFitContent(true);
    Panel& a = CreatePanel(list, "A");
    a.SetSize({50, 40});
    Panel& hidden = CreatePanel(list, "Hidden");
    hidden.SetSize({50, 1000});
    hidden.SetActive(false);
    Panel& b = CreatePanel(list, "B");
    b.SetSize({50, 60});
    UiSystem::Instance().Layout();
    // Hidden children take no space; widths stretch to the inner width.
    ExpectRect(a.ScreenRect(), {5, 10}, {295, 50});
    ExpectRect(b.ScreenRect(), {5, 54}, {295, 114});
    EXPECT_FLOAT_EQ(list.ScreenRect().Height(), 10 + 40 + 4 + 60 + 10);
}

// A child resized after a pass (a selected list entry grows) keeps its new size on
// the next pass, and the children after it move along.
TEST_F(UiTest, LayoutKeepsAChildResizedAfterAPass) {
    Panel& list = CreatePanel(canvas, "List");
    list.SetRect({0, 0}, {300, 400});
    list.GetGameObject().AddComponent<VerticalLayout>()->SetControlCrossSize(false);
    Panel& a = CreatePanel(list, "A");
    a.SetSize({100, 40});
    Panel& b = CreatePanel(list, "B");
    b.SetSize({100, 40});
    UiSystem::Instance().Layout();
    a.SetSize(a.Size() * 1.5f);
    UiSystem::Instance().Layout();
    EXPECT_FLOAT_EQ(a.ScreenRect().Width(), 150);
    EXPECT_FLOAT_EQ(a.ScreenRect().Height(), 60);
    EXPECT_FLOAT_EQ(b.ScreenRect().min.y, 60);
}

TEST_F(UiTest, GridLayoutFillsRowsAndFitsColumnsToTheWidth) {
    Panel& grid = CreatePanel(canvas, "Grid");
    grid.SetRect({0, 0}, {350, 10});
    auto* layout = grid.GetGameObject().AddComponent<GridLayout>();
    layout->SetCellSize({100, 50});
    layout->SetSpacing(10);
    layout->SetFitContent(true);
    for (int i = 0; i < 5; ++i) {
        CreatePanel(grid, "Cell" + std::to_string(i));
    }
    UiSystem::Instance().Layout();
    EXPECT_EQ(layout->ColumnsFor(350), 3);  // 3 x 100 + 2 x 10 = 320 fits, 4 would need 430
    EXPECT_FLOAT_EQ(grid.Find("Cell3")->ScreenRect().min.x, 0);
    EXPECT_FLOAT_EQ(grid.Find("Cell3")->ScreenRect().min.y, 60);
    EXPECT_FLOAT_EQ(grid.Find("Cell4")->ScreenRect().min.x, 110);
    EXPECT_FLOAT_EQ(grid.ScreenRect().Height(), 110);
    layout->SetColumns(1);
    EXPECT_EQ(layout->ColumnsFor(350), 1);
}

TEST_F(UiTest, WidgetsAreFoundByNamePath) {
    Panel& window = CreatePanel(canvas, "Window");
    Button& ok = CreateButton(window, "Ok", "OK");
    window.SetActive(false);
    EXPECT_EQ(canvas.Find("Window/Ok"), &ok);
    EXPECT_EQ(canvas.Find<Button>("Window/Ok"), &ok);
    EXPECT_EQ(canvas.Find<Label>("Window/Ok"), nullptr);
    EXPECT_EQ(canvas.Find("Window/Missing"), nullptr);
    EXPECT_EQ(canvas.Find(""), &canvas);
    EXPECT_EQ(driver.Find("Root/Window/Ok"), &ok);
    EXPECT_EQ(driver.Find("Other/Window/Ok"), nullptr);
    EXPECT_EQ(ok.Path(), "Root/Window/Ok");
    EXPECT_EQ(ok.GetCanvas(), &canvas);
    EXPECT_FALSE(driver.IsVisible("Root/Window/Ok"));  // found while hidden, but not visible
}

}  // namespace
}  // namespace engine::ui::test
