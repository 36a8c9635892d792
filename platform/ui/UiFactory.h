#pragma once
// Building widget trees in code: each helper creates a child object of the
// parent widget's object, adds the widget and returns it. The scene owns what
// is created. Sizes are reference px; default sizes follow UiStyle.h.

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widget.h"

#include <string>
#include <type_traits>

namespace engine::ui {

class Button;
class Canvas;
class Label;
class Panel;
class TextInput;
class Toggle;

namespace detail {
/// Creates the object a new widget sits on, as the last child of `parent`'s object.
engine::GameObject& CreateChildObject(Widget& parent, std::string name);
template <typename T>
T& Deref(T* p) {
    return *p;
}
template <typename T>
T& Deref(T& r) {
    return r;
}
}  // namespace detail

/// A new root canvas object named `name` in `scene`.
Canvas& CreateCanvas(engine::Scene& scene, std::string name, int sortOrder = 0);

/// A new child object of `parent` carrying a widget of type T.
template <typename T>
T& Create(Widget& parent, std::string name) {
    static_assert(std::is_base_of_v<Widget, T>);
    engine::GameObject& object = detail::CreateChildObject(parent, std::move(name));
    return detail::Deref(object.template AddComponent<T>());
}

/// A rounded panel.
Panel& CreatePanel(Widget& parent, std::string name);
/// A label of `fontSize` reference px, stretched over its parent until placed otherwise.
Label& CreateLabel(Widget& parent, std::string name, std::string text, float fontSize = 30.0f);
/// An accent-coloured rounded button, 260x72 reference px, with a caption Label named "Text".
Button& CreateButton(Widget& parent, std::string name, std::string caption);
/// A switch with a caption Label named "Text" to its right.
Toggle& CreateToggle(Widget& parent, std::string name, std::string caption);
/// A one-line text field with a placeholder.
TextInput& CreateTextInput(Widget& parent, std::string name, std::string placeholder);

}  // namespace engine::ui
