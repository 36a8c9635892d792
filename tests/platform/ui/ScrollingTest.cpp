// Scroll views and the scroll-snap list, run by the loop so coasting and
// settling happen frame by frame as in the game.

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollSnapList.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayout.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::ui::test {
namespace {

constexpr float kStride = 120.0f;  // panel width 100 + spacing 20

class SnapListTest : public ::testing::Test {
protected:
    SnapListTest() {
        UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        list.SetRect({0, 0}, {600, 200}, {0.5f, 0.5f});
        list.SetPanelSize({100, 150});
        list.SetPanelSpacing(20);
        for (int i = 0; i < 5; ++i) {
            CreatePanel(content, "Panel" + std::to_string(i));
        }
        UiSystem::Instance().Layout();
    }

    engine::test::TestWorld world;
    Canvas& canvas = CreateCanvas(world.Scene(), "Root");
    ScrollSnapList& list = Create<ScrollSnapList>(canvas, "List");
    Widget& content = Create<Widget>(list, "Content");
    UiDriver driver;
};

TEST_F(SnapListTest, SnapsOntoAPanelAndCentresIt) {
    std::vector<int> nearest;
    auto sub = list.OnNearestPanelChanged.Subscribe([&](int i) { nearest.push_back(i); });
    content.Find("Panel4")->SetActive(false);  // hidden panels do not count
    EXPECT_EQ(list.PanelCount(), 4);
    list.SnapToPanel(9);  // not looping: clamped to the last panel
    EXPECT_TRUE(list.IsSnapping());
    world.RunFor(1.0);
    EXPECT_FALSE(list.IsSnapping());
    EXPECT_FLOAT_EQ(list.ScrollPosition().x, 3 * kStride);
    EXPECT_EQ(list.NearestPanel(), 3);
    UiSystem::Instance().Layout();
    EXPECT_FLOAT_EQ(content.Find("Panel3")->ScreenRect().Center().x, list.ScreenRect().Center().x);
    EXPECT_EQ(nearest, (std::vector<int>{1, 2, 3}));  // announced as each panel passes the centre
}

TEST_F(SnapListTest, LoopingSpinWrapsAroundAndSettlesOnAPanel) {
    list.SetLooping(true);
    list.SnapToPanel(-1, true);
    EXPECT_EQ(list.NearestPanel(), 4);
    std::vector<int> seen;
    auto sub = list.OnNearestPanelChanged.Subscribe([&](int i) { seen.push_back(i); });
    list.SetVelocity({-2000.0f, 0.0f});  // panels move left: higher indices come to the centre
    world.RunFrames(10);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);  // past the last panel back to the first
    world.RunFor(8.0);
    EXPECT_EQ(list.Velocity().x, 0.0f);
    EXPECT_FALSE(list.IsSnapping());
    const float x = list.ScrollPosition().x;
    EXPECT_FLOAT_EQ(x, static_cast<float>(list.NearestPanel()) * kStride);  // exactly on a panel
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 5 * kStride);
}

TEST_F(SnapListTest, SettlingCanBeTurnedOffForASpinThatDrivesTheVelocity) {
    list.SetLooping(true);
    list.SetSnapSpeed(0);
    list.SetDecelerationRate(1);  // keeps its speed until told otherwise
    list.SetVelocity({-60.0f, 0.0f});
    world.RunFor(1.0);
    EXPECT_NEAR(list.ScrollPosition().x, 60.0f, 2.0f);  // one second at 60 px/s, not pulled back to 0
    EXPECT_FALSE(list.IsSnapping());
}

TEST_F(SnapListTest, DraggingMovesThePanelsAndLetsGoOntoTheNearest) {
    EXPECT_TRUE(driver.Drag("Root/List", {-1.4f * kStride, 0}, 10));
    world.RunFor(3.0);
    EXPECT_FLOAT_EQ(list.ScrollPosition().x, static_cast<float>(list.NearestPanel()) * kStride);
    EXPECT_GE(list.NearestPanel(), 1);
}

TEST(ScrollViewTest, CoastsAfterADragAndStopsAtTheEnd) {
    engine::test::TestWorld world;
    UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
    Canvas& canvas = CreateCanvas(world.Scene(), "Root");
    ScrollView& view = Create<ScrollView>(canvas, "View");
    view.SetRect({0, 0}, {300, 200});
    Panel& content = CreatePanel(view, "Content");
    content.GetGameObject().AddComponent<VerticalLayout>()->SetFitContent(true);
    for (int i = 0; i < 10; ++i) {
        CreatePanel(content, "Row" + std::to_string(i)).SetSize({300, 100});
    }
    UiSystem::Instance().Layout();
    ASSERT_FLOAT_EQ(view.MaxScroll().y, 800);
    UiDriver driver;
    EXPECT_TRUE(driver.Drag("Root/View", {0, -90}, 3));  // a quick flick upwards
    const float released = view.ScrollPosition().y;
    EXPECT_FLOAT_EQ(released, 90);
    world.RunFrames(5);
    EXPECT_GT(view.ScrollPosition().y, released);  // still moving after the finger lifted
    world.RunFor(10.0);
    EXPECT_EQ(view.Velocity(), glm::vec2(0.0f));
    EXPECT_LE(view.ScrollPosition().y, 800);
    EXPECT_EQ(view.ScrollPosition().x, 0);  // a vertical list never moves sideways
}

}  // namespace
}  // namespace engine::ui::test
