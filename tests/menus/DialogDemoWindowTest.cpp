// The built dialogs, played through the gallery's demo window.
#include "menus/DialogDemoWindow.h"

#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

constexpr const char* kConfirm = "Root/DialogsDemo/Dialogs/Confirm";
constexpr const char* kChoice = "Root/DialogsDemo/Dialogs/Choice";

class DialogDemoWindowTest : public MenuTest {
protected:
    // Built after the base class, which owns the canvas, and before the test body, so the dialogs
    // are ready when a test starts.
    WindowManager& manager = BuildDialogsDemo(canvas);
};

TEST_F(DialogDemoWindowTest, ConfirmationCoversTheWindowAndAnswers) {
    ASSERT_TRUE(driver.Click("Root/DialogsDemo/Dialogs/Panel/Ask"));
    EXPECT_TRUE(driver.IsVisible(kConfirm));
    EXPECT_EQ(driver.Text(std::string(kConfirm) + "/Panel/Text"), "Buy this car for $ 1,500?");
    EXPECT_FALSE(driver.IsVisible(std::string(kConfirm) + "/Panel/Picture"));
    // The open dialog has to swallow clicks meant for the window behind it, or a second question
    // could be asked on top of the first.
    EXPECT_FALSE(driver.Click("Root/DialogsDemo/Dialogs/Panel/Choose"));  // under the backdrop
    ASSERT_TRUE(driver.Click(std::string(kConfirm) + "/Panel/Confirm"));
    // Answering closes the dialog and passes the answer on to the demo window's label.
    EXPECT_FALSE(driver.IsVisible(kConfirm));
    EXPECT_EQ(driver.Text("Root/DialogsDemo/Dialogs/Panel/Answer"), "Confirmed");

    ASSERT_TRUE(driver.Click("Root/DialogsDemo/Dialogs/Panel/Ask"));  // the check fails this time
    // A failed check disables Confirm but not Cancel, so the player can still get out of the
    // dialog.
    EXPECT_FALSE(driver.Click(std::string(kConfirm) + "/Panel/Confirm"));
    ASSERT_TRUE(driver.Click(std::string(kConfirm) + "/Panel/Cancel"));
    EXPECT_FALSE(driver.IsVisible(kConfirm));
}

TEST_F(DialogDemoWindowTest, ChoiceAnswersWithTheVariantIndex) {
    ASSERT_TRUE(driver.Click("Root/DialogsDemo/Dialogs/Panel/Choose"));
    EXPECT_EQ(driver.Text(std::string(kChoice) + "/Panel/Variant2"), "Metal");
    ASSERT_TRUE(driver.Click(std::string(kChoice) + "/Panel/Variant2"));
    // Variants are counted from 0, so the third button, "Metal", answers with 2.
    EXPECT_EQ(driver.Text("Root/DialogsDemo/Dialogs/Panel/Answer"), "Variant 2");
}

}  // namespace
}  // namespace baton::test
