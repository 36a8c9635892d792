/*
 * Builds the parts that several popups have in common and stores the two that the window needs,
 * its main panel and its back button, in the Window passed in. The panel is returned so that a
 * builder can add its own content, and the grid function gives that content a place for its cards.
 */
#include "live/offers/PopupFrame.h"

#include "menus/WidgetBuilding.h"
#include "menus/framework/Window.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace baton {

namespace ui = engine::ui;

ui::Panel& BuildPopupFrame(ui::Widget& root, Window& window, const std::string& title, glm::vec2 size) {
    ui::Panel& panel = ui::CreatePanel(root, "Panel");
    panel.SetRect({0.0f, 0.0f}, size, {0.5f, 0.5f});
    window.mainPanel = &panel.GetGameObject();
    PlaceLabel(panel, "Title", title, {30.0f, 16.0f}, ui::style::kTitleFontSize);
    ui::Button& close = ui::CreateButton(panel, "Close", "Close");
    close.SetRect({-30.0f, 12.0f}, {160.0f, ui::style::kTouchTarget}, {1.0f, 0.0f});
    window.backButton = &close;
    panel.SetActive(false);
    return panel;
}

ui::Widget& BuildCardGrid(ui::Widget& panel, const std::string& name, float top, glm::vec2 cell, int columns) {
    ui::Widget& grid = ui::Create<ui::Widget>(panel, name);
    grid.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors sit on the panel's edges, so these are insets: 30 px left and right, top px
    // above and 20 px below.
    grid.SetOffsets({30.0f, top}, {-30.0f, -20.0f});
    auto& layout = *grid.GetGameObject().AddComponent<ui::GridLayout>();
    layout.SetCellSize(cell);
    layout.SetColumns(columns);
    layout.SetSpacing(ui::style::kSpacing);
    return grid;
}

}  // namespace baton
