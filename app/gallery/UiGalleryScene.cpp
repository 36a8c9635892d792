/*
 * Lays out a header with a title and tabs over a stack of pages that share the same area. AddPage
 * creates a page and its button, lets a callback fill the page, then hands both to GalleryTabs,
 * which switches between them by index. Every page is built up front and merely shown or hidden
 * afterwards, so a page keeps its state when the user leaves it and returns.
 */
#include "app/gallery/UiGalleryScene.h"

#include "app/gallery/WidgetCards.h"
#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "dev/DailyChoresDemo.h"
#include "menus/DialogDemoWindow.h"
#include "menus/SettingsWindowBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "race/HudBuilders.h"

#include <functional>
#include <memory>
#include <vector>

namespace baton {

namespace ui = engine::ui;

namespace {

constexpr float kHeaderHeight = 64.0f;
constexpr glm::vec2 kTabSize{160.0f, 48.0f};

/// Shows one page of the gallery at a time; its tab buttons switch pages.
class GalleryTabs : public engine::Component {
public:
    // The two lists grow together, so one index names both a page and its tab. The listener
    // captures that index by value: the third page added is always shown by Show(2).
    void Add(ui::Button& tab, ui::Widget& page) {
        tabs.push_back(&tab);
        pages.push_back(&page);
        const std::size_t index = pages.size() - 1;
        subscriptions.push_back(tab.OnClick.Subscribe([this, index] { Show(index); }));
    }

    /// Shows page `index` and marks its tab.
    void Show(std::size_t index) {
        // Every page is visited, so exactly one stays active. An index past the end would hide
        // them all and mark no tab.
        for (std::size_t i = 0; i < pages.size(); ++i) {
            pages[i]->SetActive(i == index);
            tabs[i]->SetColor(i == index ? ui::style::kAccent : ui::style::kPanelLight);
        }
    }

private:
    std::vector<ui::Button*> tabs;
    std::vector<ui::Widget*> pages;
    std::vector<engine::Subscription> subscriptions;
};

struct Gallery {
    ui::Widget& tabBar;
    ui::Widget& pages;
    GalleryTabs& tabs;
};

/// A page under the header with its tab button; `build` fills it.
void AddPage(Gallery& g, std::string name, const std::function<void(ui::Widget&)>& build) {
    ui::Widget& page = ui::Create<ui::Widget>(g.pages, name);
    page.Stretch();
    ui::Button& tab = ui::CreateButton(g.tabBar, name, name);
    tab.SetSize(kTabSize);
    build(page);
    g.tabs.Add(tab, page);
}

}  // namespace

void BuildUiGallery(engine::Scene& scene, const ContentCatalogues& catalogues) {
    // Comes before the pages are built, because the windows on them work on the stored profile.
    PlayerSave::LoadPlayer();
    ui::Canvas& canvas = ui::CreateCanvas(scene, "Gallery");
    ui::Image& background = ui::Create<ui::Image>(canvas, "Background");
    background.Stretch();
    background.SetColor({0.05f, 0.07f, 0.11f, 1.0f});
    ui::Label& title = ui::CreateLabel(canvas, "Title", "Baton widget gallery", ui::style::kFontSize * 1.2f);
    title.SetRect({ui::style::kSpacing, 0}, {420, kHeaderHeight});
    title.SetAlignment(ui::Align::Left);

    ui::Widget& tabBar = ui::Create<ui::Widget>(canvas, "Tabs");
    // Pinned to the right end of the header. Five tabs of 160 with four gaps of 10 take 840 of the
    // 850, so a sixth needs a wider bar. In height, 8 + 48 = 56 stays within the header's 64.
    tabBar.SetRect({-ui::style::kSpacing, 8}, {850, kTabSize.y}, {1.0f, 0.0f});
    auto* row = tabBar.GetGameObject().AddComponent<ui::HorizontalLayout>();
    row->SetSpacing(10);
    row->SetControlCrossSize(true);
    ui::Widget& pages = ui::Create<ui::Widget>(canvas, "Pages");
    pages.Stretch();
    pages.SetOffsets({0, kHeaderHeight}, {0, 0});
    Gallery g{tabBar, pages, *canvas.GetGameObject().AddComponent<GalleryTabs>()};

    AddPage(g, "Widgets", [](ui::Widget& page) { BuildWidgetCards(page); });
    AddPage(g, "Settings", [](ui::Widget& page) { BuildSettingsDemo(page); });
    AddPage(g, "Dialogs", [](ui::Widget& page) { BuildDialogsDemo(page); });
    AddPage(g, "Chores", [&catalogues](ui::Widget& page) { BuildDailyChoresDemo(page, catalogues.dailyChoresSo); });
    AddPage(g, "Countdown", [](ui::Widget& page) { BuildCountdownDemo(page); });
    // Until this call no page has been hidden, so it must follow the last AddPage.
    g.tabs.Show(0);
}

void RegisterUiGalleryScene(engine::SceneManager& scenes, const SceneContext& context) {
    // The catalogues outlive every gallery scene: the builder keeps them.
    auto catalogues = CataloguesOf(context);
    scenes.RegisterScene(std::string(kUiGallerySceneName),
                         [catalogues](engine::Scene& scene) { BuildUiGallery(scene, *catalogues); });
}

}  // namespace baton
