/*
 * Builds widgets as scene objects with default sizes and captions. Child widgets go through
 * Create, which makes an object under the parent's object and adds the component; CreateCanvas
 * makes a root object instead. Buttons and toggles reuse CreateLabel for their caption, and
 * callers adjust the returned references.
 */
#include "platform/ui/UiFactory.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiStyle.h"

namespace engine::ui {

namespace detail {

engine::GameObject& CreateChildObject(Widget& parent, std::string name) {
    engine::GameObject& owner = parent.GetGameObject();
    // Deref has overloads for pointers and references, so this compiles whichever of the two
    // CreateObject returns.
    return Deref(owner.GetScene()->CreateObject(std::move(name), &owner));
}

}  // namespace detail

Canvas& CreateCanvas(engine::Scene& scene, std::string name, int sortOrder) {
    engine::GameObject& object = detail::Deref(scene.CreateObject(std::move(name), nullptr));
    Canvas& canvas = detail::Deref(object.AddComponent<Canvas>());
    canvas.SetSortOrder(sortOrder);
    return canvas;
}

Panel& CreatePanel(Widget& parent, std::string name) { return Create<Panel>(parent, std::move(name)); }

Label& CreateLabel(Widget& parent, std::string name, std::string text, float fontSize) {
    Label& label = Create<Label>(parent, std::move(name));
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    // Fills the parent by default, which is what spreads a button's caption over the whole button.
    label.Stretch();
    return label;
}

Button& CreateButton(Widget& parent, std::string name, std::string caption) {
    Button& button = Create<Button>(parent, std::move(name));
    button.SetRect({0.0f, 0.0f}, {260.0f, style::kTouchTarget});
    CreateLabel(button, "Text", std::move(caption));
    return button;
}

Toggle& CreateToggle(Widget& parent, std::string name, std::string caption) {
    Toggle& toggle = Create<Toggle>(parent, std::move(name));
    toggle.SetRect({0.0f, 0.0f}, {320.0f, 48.0f});
    Label& label = CreateLabel(toggle, "Text", std::move(caption));
    label.SetAlignment(Align::Left);
    // Starts the caption right of the switch. Toggle::Draw makes the pill 1.8 times as wide as the
    // widget is high, so a height of 48 gives 86.4, plus the spacing. The offset is fixed: change
    // it together with the height above or the factor in Draw.
    label.SetOffsets({48.0f * 1.8f + style::kSpacing, 0.0f}, {0.0f, 0.0f});
    return toggle;
}

TextInput& CreateTextInput(Widget& parent, std::string name, std::string placeholder) {
    TextInput& input = Create<TextInput>(parent, std::move(name));
    input.SetRect({0.0f, 0.0f}, {420.0f, style::kTouchTarget});
    input.SetPlaceholder(std::move(placeholder));
    return input;
}

}  // namespace engine::ui
