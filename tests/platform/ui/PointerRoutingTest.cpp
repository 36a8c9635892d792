// How presses reach widgets: clicks, held state, what blocks a press, drags
// handed to scrolling parents, several touches at once.

#include "UiFixture.h"

#include "platform/core/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VerticalLayout.h"

#include <string>
#include <vector>

namespace engine::ui::test {
namespace {

/// Records a button's events in order.
struct ButtonLog {
    // The handlers capture this, so a log has to stay where it was built; a copy would leave them
    // writing into the original.
    explicit ButtonLog(Button& b)
        : click(b.OnClick.Subscribe([this] { events.push_back("click"); })),
          down(b.OnPointerDown.Subscribe([this] { events.push_back("down"); })),
          up(b.OnPointerUp.Subscribe([this] { events.push_back("up"); })) {}
    // Declared ahead of the subscriptions, so it is constructed before them and destroyed after
    // them, and a handler has a live vector to write to.
    std::vector<std::string> events;
    Subscription click, down, up;
};

using Events = std::vector<std::string>;

TEST_F(UiTest, ClickRaisesDownUpAndClickInOrder) {
    Button& ok = CreateButton(canvas, "Ok", "OK");
    ButtonLog log(ok);
    EXPECT_TRUE(driver.Click("Root/Ok"));
    EXPECT_EQ(log.events, (Events{"down", "up", "click"}));
    EXPECT_FALSE(ok.IsHeld());
}

TEST_F(UiTest, PressOnAnIconGoesToItsButton) {
    Button& buy = CreateButton(canvas, "Buy", "");
    Image& icon = Create<Image>(buy, "Icon");
    // The 8 px margin still leaves the icon over the middle of the button, where the press lands.
    icon.Stretch(8);
    ButtonLog log(buy);
    // Proves the icon really is in front; otherwise the click below would say nothing about a
    // press passing from a child up to its button.
    EXPECT_EQ(driver.TopmostAt("Root/Buy"), &icon);
    EXPECT_TRUE(driver.Click("Root/Buy"));
    EXPECT_EQ(log.events, (Events{"down", "up", "click"}));
}

TEST_F(UiTest, HeldWhileThePointerStaysDown) {
    Button& pedal = CreateButton(canvas, "Pedal", "GAS");
    ButtonLog log(pedal);
    // Press and Release split what Click does in one call, so the held state between them can be
    // checked.
    ASSERT_TRUE(driver.Press("Root/Pedal"));
    EXPECT_TRUE(pedal.IsHeld());
    EXPECT_EQ(log.events, (Events{"down"}));
    driver.Release();
    EXPECT_FALSE(pedal.IsHeld());
    EXPECT_EQ(log.events, (Events{"down", "up", "click"}));
}

// Feeds the pointer events to UiSystem directly, because the press and the release need different
// positions. The button still gets its up, which ends the hold, but no click follows.
TEST_F(UiTest, ReleasingAwayFromTheButtonIsNoClick) {
    Button& ok = CreateButton(canvas, "Ok", "OK");
    ButtonLog log(ok);
    auto& ui = UiSystem::Instance();
    // ScreenRect is read for the press position, so the rectangles have to be computed first.
    ui.Layout();
    ui.PointerDown(0, ok.ScreenRect().Center());
    ui.PointerMove(0, {1000, 600});
    ui.PointerUp(0, {1000, 600});
    EXPECT_EQ(log.events, (Events{"down", "up"}));
}

// Each case changes one thing about a button that could otherwise be clicked, then expects the
// click to fail, to log something and to raise no event at all, not even a down.
TEST_F(UiTest, UnreachableButtonsAreNotClicked) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the set-up lambdas capture nothing.
        void (*setUp)(Button& button, Widget& root);
    };
    const Case cases[] = {
        {"hidden", [](Button& b, Widget&) { b.SetActive(false); }},
        {"parent hidden", [](Button& b, Widget&) { b.ParentWidget()->SetActive(false); }},
        {"component disabled", [](Button& b, Widget&) { b.SetEnabled(false); }},
        {"not interactable", [](Button& b, Widget&) { b.SetInteractable(false); }},
        {"covered by a later panel", [](Button&, Widget& root) { CreatePanel(root, "Popup").Stretch(); }},
        {"under a locked group",
         [](Button& b, Widget&) {
             // The lock sits on the holder while the button's own interactable flag stays
             // untouched, so the refusal has to come from the ancestor.
             b.ParentWidget()->GetGameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager and canvas per case keep one case's hidden or locked widgets from
        // affecting the next.
        engine::SceneManager manager;
        Canvas& root = CreateCanvas(manager.CreateScene("case"), "Case", 1);
        Panel& holder = CreatePanel(root, "Holder");
        holder.Stretch();
        Button& b = CreateButton(holder, "B", "B");
        ButtonLog log(b);
        c.setUp(b, root);
        // Starts after the set-up, so only lines logged during the click can satisfy the check
        // below.
        LogCapture capture;
        EXPECT_FALSE(driver.Click("Case/Holder/B"));
        EXPECT_FALSE(capture.Lines().empty());  // the driver says why
        EXPECT_TRUE(log.events.empty());
    }
}

TEST_F(UiTest, GroupThatDoesNotBlockLetsPressesThrough) {
    Button& behind = CreateButton(canvas, "Behind", "B");
    Panel& veil = CreatePanel(canvas, "Veil");
    veil.Stretch();
    auto* group = veil.GetGameObject().AddComponent<CanvasGroup>();
    // A CanvasGroup as added still blocks; only the explicit SetBlocksPointer(false) opens the way
    // to the button behind.
    EXPECT_EQ(driver.TopmostAt("Root/Behind"), &veil);
    group->SetBlocksPointer(false);
    ButtonLog log(behind);
    EXPECT_TRUE(driver.Click("Root/Behind"));
    EXPECT_EQ(log.events.back(), "click");
}

TEST_F(UiTest, HigherSortOrderCanvasTakesThePressFirst) {
    Button& low = CreateButton(canvas, "Low", "L");
    Canvas& popups = CreateCanvas(scene, "Popups", 5);
    Panel& cover = CreatePanel(popups, "Cover");
    cover.Stretch();
    // The cover belongs to another canvas, so this order comes from the sort order and not from
    // sibling order. Hiding that canvas then frees the button.
    EXPECT_EQ(driver.TopmostAt("Root/Low"), &cover);
    popups.SetActive(false);
    ButtonLog log(low);
    EXPECT_TRUE(driver.Click("Root/Low"));
}

TEST_F(UiTest, HidingAHeldButtonOrItsWindowReleasesIt) {
    Panel& window = CreatePanel(canvas, "Hud");
    window.Stretch();
    Button& pedal = CreateButton(window, "Pedal", "GAS");
    ButtonLog log(pedal);
    // The casts give both entries the type Widget*, which the braced list needs. The second round
    // hides the parent, leaving the button's own active flag alone.
    for (Widget* hidden : {static_cast<Widget*>(&pedal), static_cast<Widget*>(&window)}) {
        // One log serves both rounds, so the first round's events have to go.
        log.events.clear();
        ASSERT_TRUE(driver.Press("Root/Hud/Pedal"));
        hidden->SetActive(false);
        EXPECT_FALSE(pedal.IsHeld());
        driver.Release();
        EXPECT_EQ(log.events, (Events{"down", "up"}));  // no click from the stale press
        // Shown again so that the next round can press the button.
        hidden->SetActive(true);
    }
}

TEST_F(UiTest, TwoTouchesHoldTwoButtons) {
    Button& gas = CreateButton(canvas, "Gas", "GAS");
    // Anchored bottom right, this covers x 1060 to 1260; the other button, anchored bottom left,
    // covers 20 to 220. The two touches therefore cannot land on the same widget.
    gas.SetRect({-20, -20}, {200, 200}, {1, 1});
    Button& left = CreateButton(canvas, "Left", "<");
    left.SetRect({20, -20}, {200, 200}, {0, 1});
    auto& ui = UiSystem::Instance();
    ui.Layout();
    ui.PointerDown(1, gas.ScreenRect().Center());
    ui.PointerDown(2, left.ScreenRect().Center());
    EXPECT_TRUE(gas.IsHeld());
    EXPECT_TRUE(left.IsHeld());
    // Lifting pointer 2 must end only the hold it started; pointer 1 keeps its own button.
    ui.PointerUp(2, left.ScreenRect().Center());
    EXPECT_TRUE(gas.IsHeld());
    EXPECT_FALSE(left.IsHeld());
    ui.PointerUp(1, gas.ScreenRect().Center());
}

TEST_F(UiTest, DragStartingOnAButtonScrollsItsListInstead) {
    ScrollView& view = Create<ScrollView>(canvas, "View");
    view.SetRect({0, 0}, {300, 200});
    Panel& content = CreatePanel(view, "Content");
    auto* layout = content.GetGameObject().AddComponent<VerticalLayout>();
    // Lets the content grow to the height of its rows, which gives the view something to scroll.
    layout->SetFitContent(true);
    Button& first = CreateButton(content, "First", "1");
    for (int i = 0; i < 5; ++i) {
        CreateButton(content, "Row" + std::to_string(i), "row");
    }
    ButtonLog log(first);
    auto& ui = UiSystem::Instance();
    ui.Layout();
    // Six buttons, First and five rows, at 72 px each make 432; less the 200 px viewport, 232
    // remain to scroll.
    ASSERT_FLOAT_EQ(view.MaxScroll().y, 6 * 72 - 200);
    const glm::vec2 start = first.ScreenRect().Center();
    ui.PointerDown(0, start);
    ui.PointerMove(0, start + glm::vec2(0, -5));  // within the threshold: still a press
    EXPECT_TRUE(first.IsHeld());
    ui.PointerMove(0, start + glm::vec2(0, -50));  // a drag: the list takes it
    EXPECT_FALSE(first.IsHeld());
    ui.PointerUp(0, start + glm::vec2(0, -50));
    EXPECT_EQ(log.events, (Events{"down", "up"}));
    // The scroll counts from the press position, so the 5 px moved within the threshold are part
    // of the 50.
    EXPECT_FLOAT_EQ(view.ScrollPosition().y, 50);
    // Rows scrolled out of the viewport are clipped away for presses too.
    EXPECT_FALSE(driver.Click("Root/View/Content/Row4"));
    // Row0 lies at 72 to 144 in the content, so at 22 to 94 after scrolling by 50, inside the 200
    // px viewport. Row4 ends up at 310 to 382, below it.
    EXPECT_TRUE(driver.Click("Root/View/Content/Row0"));
}

}  // namespace
}  // namespace engine::ui::test
