// Binary and int dialogs, driven by clicking their buttons.
#include "menus/framework/ModalWindowBinary.h"
#include "menus/framework/ModalWindowInt.h"

#include "platform/ui/Panel.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

namespace ui = engine::ui;

// Runs yes/no and integer dialogs on a panel under the fixture's canvas, pressing their buttons by
// path, such as Root/Ask/Yes. Most tests let Fill hook up the shared widgets, add confirm or
// variant buttons where needed, and only then call Init and Open, so the buttons are in place when
// Init runs. Callbacks append to the two result vectors, so an empty vector means that no callback
// ran.
class ModalWindowTest : public MenuTest {
protected:
    /// Fills the dialog's common widgets under a panel named `name`.
    template <class T>
    ui::Panel& Fill(ModalWindow<T>& dialog, const std::string& name) {
        ui::Panel& panel = ui::CreatePanel(canvas, name);
        panel.Stretch();
        dialog.mainPanel = &panel.GetGameObject();
        dialog.mainText = &ui::CreateLabel(panel, "Text", "");
        dialog.image = &ui::Create<ui::Image>(panel, "Picture");
        dialog.cancelButtons.push_back(&MakeButton(panel, "Cancel", 0));
        return panel;
    }
    // Buttons are 260 wide and placed 300 apart, which leaves a gap of 40, so a click aimed at one
    // cannot land on its neighbour. The name is also the label and the last part of the click
    // path.
    static ui::Button& MakeButton(ui::Widget& parent, const std::string& name, int slot) {
        ui::Button& button = ui::CreateButton(parent, name, name);
        button.SetRect({300.0f * static_cast<float>(slot), 500.0f}, {260.0f, 72.0f});
        return button;
    }

    std::vector<bool> boolResults;
    std::vector<int> intResults;
};

TEST_F(ModalWindowTest, BinaryCancelNeverCallsAndConfirmClosesFirstThenPassesTrue) {
    ModalWindowBinary dialog;
    ui::Panel& panel = Fill(dialog, "Ask");
    dialog.confirmButton = &MakeButton(panel, "Yes", 1);
    dialog.Init();
    bool closedWhenCalled = false;
    auto callback = [&](bool v) {
        // Sampled inside the callback, because after the click the panel is closed whichever of
        // the two came first.
        closedWhenCalled = !panel.ActiveSelf();
        boolResults.push_back(v);
    };
    dialog.Open(callback);
    ASSERT_TRUE(driver.Click("Root/Ask/Cancel"));
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(boolResults.empty());
    EXPECT_FALSE(dialog.resultVal);

    // The same dialog and callback are used again, so a single true at the end comes from this
    // opening alone.
    dialog.Open(callback);
    ASSERT_TRUE(driver.Click("Root/Ask/Yes"));
    EXPECT_EQ(boolResults, std::vector<bool>{true});
    EXPECT_TRUE(closedWhenCalled);
}

TEST_F(ModalWindowTest, FailedCheckMakesConfirmUnclickableForThatOpening) {
    ModalWindowBinary dialog;
    ui::Panel& panel = Fill(dialog, "Ask");
    dialog.confirmButton = &MakeButton(panel, "Yes", 1);
    bool affordable = false;
    // Captured by reference, so a later change to the flag is seen the next time the dialog runs
    // the check.
    dialog.canConfirmCheckAction = [&] { return affordable; };
    dialog.Init();
    dialog.Open([&](bool v) { boolResults.push_back(v); });
    EXPECT_FALSE(dialog.confirmButton->Interactable());
    affordable = true;  // checked once per opening only
    EXPECT_FALSE(dialog.confirmButton->Interactable());
    driver.Click("Root/Ask/Yes");
    EXPECT_TRUE(boolResults.empty());
    EXPECT_TRUE(panel.ActiveSelf());
    // Only a new opening runs the check again, this time with the flag true.
    dialog.Close();
    dialog.Open([&](bool v) { boolResults.push_back(v); });
    EXPECT_TRUE(dialog.confirmButton->Interactable());
}

TEST_F(ModalWindowTest, IntDialogPassesTheIndexOfTheChosenVariant) {
    ModalWindowInt dialog;
    ui::Panel& panel = Fill(dialog, "Choose");
    // Slot 0 belongs to Cancel, so variant i sits in slot i + 1. The reported value is the index
    // in variantButtons, so V2 gives 2 although it is in slot 3.
    for (int i = 0; i < 3; ++i) dialog.variantButtons.push_back(&MakeButton(panel, "V" + std::to_string(i), i + 1));
    dialog.canConfirmCheckAction = [] { return false; };  // no effect on an int dialog
    dialog.Init();
    dialog.Open([&](int v) { intResults.push_back(v); });
    ASSERT_TRUE(driver.Click("Root/Choose/V2"));
    EXPECT_EQ(intResults, std::vector<int>{2});
    EXPECT_FALSE(panel.ActiveSelf());
    dialog.Open([&](int v) { intResults.push_back(v); });
    ASSERT_TRUE(driver.Click("Root/Choose/Cancel"));
    EXPECT_EQ(intResults, std::vector<int>{2});
}

TEST_F(ModalWindowTest, TextAndImageShowOnlyWhenGiven) {
    ModalWindowBinary dialog;
    Fill(dialog, "Ask");
    dialog.Init();
    dialog.Open({});
    EXPECT_FALSE(dialog.mainText->ActiveSelf());
    EXPECT_FALSE(dialog.image->ActiveSelf());

    int waiting = 2;
    dialog.mainTextDelegate = [&] { return "Waiting for " + std::to_string(waiting) + " players"; };
    dialog.Open({}, "cars/Comet");
    EXPECT_TRUE(dialog.mainText->ActiveSelf());
    EXPECT_EQ(driver.Text("Root/Ask/Text"), "Waiting for 2 players");
    EXPECT_TRUE(dialog.image->ActiveSelf());
    EXPECT_EQ(dialog.image->Sprite(), "cars/Comet");
    // Opening again is not needed: UpdateMainText asks the delegate afresh, and the delegate reads
    // this variable by reference.
    waiting = 1;
    dialog.UpdateMainText();
    EXPECT_EQ(driver.Text("Root/Ask/Text"), "Waiting for 1 players");
}

TEST_F(ModalWindowTest, DialogWithoutPanelIsLoggedNotFatal) {
    ModalWindowBinary dialog;
    dialog.Init();
    dialog.Open({});
    EXPECT_TRUE(log.Contains("Modal dialog has no main panel"));
}

}  // namespace
}  // namespace baton::test
