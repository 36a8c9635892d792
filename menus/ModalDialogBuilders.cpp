/*
 * Builds the widgets of the yes/no and choose-one dialogs and stores pointers to them in the
 * dialog record. Both builders first call BuildFrame for the shared backdrop, panel, picture and
 * text, then add their own buttons in a centred bottom row through RowButton. The record needs its
 * Init only after this, when the pointers are filled.
 */
#include "menus/ModalDialogBuilders.h"

#include "menus/WidgetBuilding.h"
#include "menus/framework/ModalWindowBinary.h"
#include "menus/framework/ModalWindowInt.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace baton {
namespace {

namespace ui = engine::ui;

constexpr float kButtonWidth = 200.0f;

/// Backdrop, panel, picture and text; returns the panel the buttons go on.
template <class T>
ui::Panel& BuildFrame(ui::Widget& parent, ModalWindow<T>& dialog, const std::string& name) {
    ui::Panel& backdrop = ui::CreatePanel(parent, name);
    backdrop.Stretch();
    backdrop.SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    backdrop.SetCornerRadius(0.0f);
    ui::Panel& panel = ui::CreatePanel(backdrop, "Panel");
    panel.SetRect({0.0f, 0.0f}, {760.0f, 420.0f}, {0.5f, 0.5f});
    panel.SetCornerRadius(ui::style::kCornerRadius);
    ui::Image& picture = ui::Create<ui::Image>(panel, "Picture");
    picture.SetRect({0.0f, 30.0f}, {160.0f, 120.0f}, {0.5f, 0.0f});
    ui::Label& text = ui::CreateLabel(panel, "Text", "", ui::style::kFontSize);
    text.SetRect({0.0f, 160.0f}, {700.0f, 120.0f}, {0.5f, 0.0f});
    // The main panel is the backdrop, not the inner panel, so switching it on or off covers the
    // dimming and everything on it.
    dialog.mainPanel = &backdrop.GetGameObject();
    dialog.mainText = &text;
    dialog.image = &picture;
    backdrop.SetActive(false);
    return panel;
}

/// A button in the bottom row of the panel, slot `index` of `count` centred slots.
ui::Button& RowButton(ui::Panel& panel, const std::string& name, const std::string& caption, int index, int count) {
    const float spacing = kButtonWidth + ui::style::kSpacing;
    // Offsets are symmetric about the centre: 2 slots lie at -0.5 and 0.5 spacings, 3 slots at -1,
    // 0 and 1.
    const float x = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * spacing;
    ui::Button& button = ui::CreateButton(panel, name, caption);
    button.SetRect({x, -30.0f}, {kButtonWidth, ui::style::kTouchTarget}, {0.5f, 1.0f});
    return button;
}

}  // namespace

void BuildBinaryDialog(ui::Widget& parent, ModalWindowBinary& dialog, const std::string& name,
                       const std::string& confirmCaption, const std::string& cancelCaption) {
    ui::Panel& panel = BuildFrame(parent, dialog, name);
    // Buttons are appended to the record's list, so each record should be built once.
    dialog.cancelButtons.push_back(&RowButton(panel, "Cancel", cancelCaption, 0, 2));
    dialog.confirmButton = &RowButton(panel, "Confirm", confirmCaption, 1, 2);
}

void BuildIntDialog(ui::Widget& parent, ModalWindowInt& dialog, const std::string& name,
                    const std::vector<std::string>& variantCaptions, const std::string& cancelCaption) {
    ui::Panel& panel = BuildFrame(parent, dialog, name);
    // One slot more than the variants, for Cancel. Two captions give a count of 3: variants in
    // slots 0 and 1, Cancel in slot 2. With no captions, Cancel stands alone in the centre.
    const int count = static_cast<int>(variantCaptions.size()) + 1;
    for (int i = 0; i + 1 < count; ++i) {
        dialog.variantButtons.push_back(
            &RowButton(panel, "Variant" + std::to_string(i), variantCaptions[static_cast<std::size_t>(i)], i, count));
    }
    dialog.cancelButtons.push_back(&RowButton(panel, "Cancel", cancelCaption, count - 1, count));
}

}  // namespace baton
