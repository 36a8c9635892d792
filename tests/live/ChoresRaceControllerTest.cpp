// Chore progress inside a race, buffered on the HUD and stored once.
#include "live/ChoresRaceController.h"

#include "dev/ChoresTest.h"
#include "platform/core/DeveloperMode.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "tests/live/ChoresFixture.h"

namespace baton::test {
namespace {

class ChoresRaceControllerTest : public ChoresFixture {
protected:
    // The order matters: the window needs a profile, the test set replaces the drawn one only once
    // the popup exists, and Init comes last so that it sees the final targets and all three
    // displays.
    ChoresRaceControllerTest() {
        LoadProfile();
        Build();
        auto* popup = driver.Find("Root/ChoresDemo/DailyChores")->GetGameObject().GetComponent<DailyChoresPopup>();
        popup->GenerateTestChores();  // Login, CollectFlags (5), Drift (100), TotalAirborne (50)
        // Raises the flags target from 5 to 10 so that a run can stop short of it, as in "3/10".
        Today()[1].targetValue = 10;
        // The tests address the displays by this order: 0 flags, 1 drift, 2 darts. Darts is not in
        // the test set, which gives one display without a chore.
        for (DailyChoresTypes type :
             {DailyChoresTypes::CollectFlags, DailyChoresTypes::Drift, DailyChoresTypes::Darts}) {
            RaceChoreDisplay display;
            display.type = type;
            auto& panel = engine::ui::CreatePanel(canvas, "Hud" + std::to_string(static_cast<int>(type)));
            display.panel = &panel.GetGameObject();
            display.valTxt = &engine::ui::CreateLabel(panel, "Value", "");
            controller.choreDisplays.push_back(display);
        }
        controller.Init();
    }
    RaceChoreDisplay& Flags() { return controller.choreDisplays[0]; }
    // Reads the stored profile, not the live one, so it shows what a save really wrote.
    int StoredValue(std::size_t k) { return StoredProfile()->dailyChoresContainer.chores[k].value; }

    // This initializer runs after the base constructor and before this class's constructor body,
    // so the component already exists when the body fills choreDisplays.
    ChoresRaceController& controller =
        *world.Scene().CreateObject("Chores", nullptr)->AddComponent<ChoresRaceController>();
};

TEST_F(ChoresRaceControllerTest, LeavingAfterThreeOfTenFlagsStoresThree) {
    EXPECT_FALSE(Flags().panel->ActiveSelf());  // hidden until the first report
    for (int i = 0; i < 3; ++i) ChoresRaceController::DoPerformChore(DailyChoresTypes::CollectFlags, 1);
    EXPECT_TRUE(Flags().panel->ActiveSelf());
    EXPECT_EQ(Flags().valTxt->Text(), "3/10");
    EXPECT_EQ(Today()[1].value, 0);  // buffered while racing
    controller.Save();
    EXPECT_EQ(StoredValue(1), 3);
    // A buffer that was not emptied by the first Save would add its 3 again here and store 6.
    controller.Save();  // stored once only
    EXPECT_EQ(StoredValue(1), 3);
}

TEST_F(ChoresRaceControllerTest, ReachingTheTargetStoresAtOnceAndHidesThePanel) {
    Today()[1].value = 4;  // progress from earlier races
    // Init runs again so that the display starts from the 4 just written: 4 + 5 shows "9/10", and
    // one more flag reaches the target of 10.
    controller.Init();
    ChoresRaceController::DoPerformChore(DailyChoresTypes::CollectFlags, 5);
    EXPECT_EQ(Flags().valTxt->Text(), "9/10");
    ChoresRaceController::DoPerformChore(DailyChoresTypes::CollectFlags, 1);
    EXPECT_EQ(StoredValue(1), 10);
    EXPECT_FALSE(Flags().panel->ActiveSelf());
    EXPECT_FALSE(Flags().isActive);
    // The display is inactive by now, so this report is dropped and the following Save has nothing
    // to add; otherwise the stored value would become 11.
    ChoresRaceController::DoPerformChore(DailyChoresTypes::CollectFlags, 1);
    controller.Save();
    EXPECT_EQ(StoredValue(1), 10);
}

TEST_F(ChoresRaceControllerTest, DisplayWithoutAnOpenChoreOfItsKindStaysOff) {
    RaceChoreDisplay& darts = controller.choreDisplays[2];
    EXPECT_FALSE(darts.isActive);
    ChoresRaceController::DoPerformChore(DailyChoresTypes::Darts, 3);
    EXPECT_FALSE(darts.panel->ActiveSelf());
    ChoresRaceController::DoPerformChore(DailyChoresTypes::Drift, 30);
    controller.Save();
    EXPECT_EQ(StoredValue(2), 30);
}

TEST_F(ChoresRaceControllerTest, ReportsWithNoRaceRunningGoNowhere) {
    // The `controller` reference dangles after this line. The report below goes through the static
    // function, which must cope with there being no controller.
    world.Scene().DestroyImmediate(&controller.GetGameObject());
    ChoresRaceController::DoPerformChore(DailyChoresTypes::CollectFlags, 4);
    EXPECT_EQ(Today()[1].value, 0);
}

TEST_F(ChoresRaceControllerTest, DeveloperButtonCompletesTheFirstOpenSaleChore) {
    PlayerSave& profile = *PlayerSave::Instance();
    profile.saleChoresContainer.emplace();
    DailyChoresSave done;
    done.choreType = DailyChoresTypes::Darts;
    DailyChoresSave open;
    open.choreType = DailyChoresTypes::Drift;
    open.targetValue = 500;
    // The first chore has no target, which counts as complete at value 0, so the button has to
    // pass over it and advance the second one.
    profile.saleChoresContainer->chores = {done, open};
    auto& tester = *world.Scene().CreateObject("ChoresTest", nullptr)->AddComponent<baton::ChoresTest>();
    tester.CompleteSaleChore();
    EXPECT_EQ(profile.saleChoresContainer->chores[1].value, 1000000);
    EXPECT_EQ(profile.saleChoresContainer->chores[0].value, 0);
    EXPECT_EQ(Today()[2].value, 1000000);  // the daily drift chore advances too
}

// Two presses of Space, the first held for several frames; the airborne chore's progress after.
int AirborneAfterTwoSpacePresses(engine::test::TestWorld& world, ChoresRaceController& controller) {
    // This display has no panel or label of its own, only a kind. It is added last, so back()
    // finds it after the frames have run.
    RaceChoreDisplay airborne;
    airborne.type = DailyChoresTypes::TotalAirborne;
    controller.choreDisplays.push_back(airborne);
    controller.Init();
    world.RunFrames(1);
    engine::Keyboard::SetHeld(engine::Key::Space, true);
    // Counting presses gives 1 here and 1 for the later press, the 2 expected in a developer run.
    // Counting held frames would give 6.
    world.RunFrames(5);  // held down: one press
    engine::Keyboard::SetHeld(engine::Key::Space, false);
    world.RunFrames(1);
    engine::Keyboard::SetHeld(engine::Key::Space, true);
    world.RunFrames(1);
    // The key state is global, so it is cleared before the next test can see Space still held.
    engine::Keyboard::Reset();
    return controller.choreDisplays.back().curVal;
}

TEST_F(ChoresRaceControllerTest, EachSpacePressReportsOneMetreAirborne) {
    engine::SetDeveloperMode(true);
    EXPECT_EQ(AirborneAfterTwoSpacePresses(world, controller), 2);
    // The mode is global too; passing nullopt removes the override so that it does not carry over
    // into other tests.
    engine::SetDeveloperMode(std::nullopt);
}

TEST_F(ChoresRaceControllerTest, SpaceIsOnlyTheHandbrakeOutsideADeveloperRun) {
    engine::SetDeveloperMode(false);
    EXPECT_EQ(AirborneAfterTwoSpacePresses(world, controller), 0);
    engine::SetDeveloperMode(std::nullopt);
}

}  // namespace
}  // namespace baton::test
