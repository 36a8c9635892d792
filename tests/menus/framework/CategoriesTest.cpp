// Tab buttons of a categories manager and the default sub-category of a nested manager.
#include "menus/framework/CategoriesWindowManager.h"

#include "menus/framework/MainCategoryButton.h"
#include "menus/framework/SubCategoryButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/menus/framework/WindowFixture.h"

namespace baton::test {
namespace {

// Tests two nested tab managers: opening a category in the outer one can open a default
// sub-category in the inner one. The constructor links the managers, adds windows, one default and
// the tab buttons, and only then calls Init on the outer manager. Afterwards tests open windows by
// click or by call and read the current window, the indicators, sprites and caption colours.
class CategoriesTest : public WindowTest {
protected:
    CategoriesTest() {
        categories.subCategoriesWindowManager = &subCategories;
        AddWindow(categories, WindowID::CatColor, "Color");
        AddWindow(categories, WindowID::CatWheels, "Wheels");
        AddWindow(subCategories, WindowID::SubCatColor, "SubColor");
        AddWindow(subCategories, WindowID::SubCatPaintType, "SubPaint");
        // Only CatColor gets a default; CatWheels is left out on purpose, so the last test can
        // show what happens without one.
        categories.defaultSubCategories.Add(WindowID::CatColor, WindowID::SubCatPaintType);
        colorTab = &AddTab<MainCategoryButton>(categories, "ColorTab", WindowID::CatColor, 0);
        wheelsTab = &AddTab<MainCategoryButton>(categories, "WheelsTab", WindowID::CatWheels, 1);
        paintTab = &AddTab<SubCategoryButton>(subCategories, "PaintTab", WindowID::SubCatPaintType, 2);
        colorTab->selectedSprite = wheelsTab->selectedSprite = "tab_on";
        // Comes last because Init prepares the tabs it finds: it hides the indicators and records
        // the normal sprites.
        categories.Init({});
    }

    template <class B>
    B& AddTab(CategoriesWindowManager& manager, const std::string& name, WindowID target, int slot) {
        auto& button = engine::ui::CreateButton(canvas, name, name);
        // Slots start 300 apart and a tab is 260 wide, which leaves a gap of 40, so a click on one
        // tab cannot land on its neighbour.
        button.SetRect({300.0f * static_cast<float>(slot), 600.0f}, {260.0f, 72.0f});
        button.SetSprite("tab_off");
        auto& mark = engine::ui::Create<engine::ui::Image>(button, "Mark");
        B& tab = *button.GetGameObject().template AddComponent<B>();
        tab.targetWindow = target;
        // The indicator is a child of the button, so it can be switched off while the tab itself
        // stays visible.
        tab.seletionIdicator = &mark.GetGameObject();
        manager.categoryButtons.push_back(&tab);
        return tab;
    }

    static bool Marked(const CategoryButton& tab) { return tab.seletionIdicator->ActiveSelf(); }

    CategoriesWindowManager& categories = *Area("Categories").GetGameObject().AddComponent<CategoriesWindowManager>();
    CategoriesWindowManager& subCategories =
        *Area("SubCategories").GetGameObject().AddComponent<CategoriesWindowManager>();
    MainCategoryButton* colorTab = nullptr;
    MainCategoryButton* wheelsTab = nullptr;
    SubCategoryButton* paintTab = nullptr;
};

TEST_F(CategoriesTest, InitHidesIndicatorsAndGreysSubCategoryCaptions) {
    EXPECT_FALSE(Marked(*colorTab));
    EXPECT_FALSE(Marked(*paintTab));
    // Init was called on the outer manager only, so a greyed paint tab shows that the nested
    // manager was initialised through it.
    EXPECT_EQ(paintTab->text->GetColor(), (engine::ui::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The sprite set before Init is remembered as the normal one, which is what a tab returns to
    // when it loses the selection.
    EXPECT_EQ(colorTab->normalSprite, "tab_off");
}

TEST_F(CategoriesTest, TabClickOpensWithoutHistoryAndMovesTheSelection) {
    // Wheels is clicked first so that the second click has a selection to take away, not just one
    // to set.
    ASSERT_TRUE(driver.Click("Root/WheelsTab"));
    ASSERT_TRUE(driver.Click("Root/ColorTab"));
    EXPECT_EQ(categories.CurrentWindow()->GetGameObject().Name(), "Color");
    EXPECT_TRUE(categories.history.empty());
    EXPECT_TRUE(Marked(*colorTab));
    EXPECT_FALSE(Marked(*wheelsTab));
    EXPECT_EQ(colorTab->buttonImage->Sprite(), "tab_on");
    EXPECT_EQ(wheelsTab->buttonImage->Sprite(), "tab_off");
}

TEST_F(CategoriesTest, CategoryWithDefaultOpensItsSubCategoryWithHistoryAndMarksIt) {
    categories.Open(WindowID::CatColor, true);
    // Ends the test if no sub-category was opened, since the next line dereferences the window.
    ASSERT_NE(subCategories.CurrentWindow(), nullptr);
    EXPECT_EQ(subCategories.CurrentWindow()->GetGameObject().Name(), "SubPaint");
    EXPECT_TRUE(Marked(*paintTab));
    EXPECT_EQ(paintTab->text->GetColor(), (engine::ui::Color{1.0f, 1.0f, 1.0f, 1.0f}));

    // SubCatColor has no tab of its own, so the paint tab must lose its mark even though no other
    // tab gains one.
    subCategories.Open(WindowID::SubCatColor, false);  // another sub-category greys it again
    EXPECT_FALSE(Marked(*paintTab));
    EXPECT_EQ(paintTab->text->GetColor(), paintTab->unselectedColor);

    categories.Open(WindowID::CatWheels, false);  // no default: the nested manager stays
    EXPECT_EQ(subCategories.CurrentWindow()->GetGameObject().Name(), "SubColor");
}

}  // namespace
}  // namespace baton::test
