/*
 * Finds widgets by path and sends simulated pointer and key input to UiSystem. Click, Press and
 * Drag share PressAt, which checks the target, lays out the tree and presses at the widget's
 * centre; Type builds on Click. All of them use one pointer id, and a press held by Press lasts
 * until Release or the next Press.
 */
#include "platform/ui/UiDriver.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiSystem.h"

namespace engine::ui {

UiDriver::UiDriver(UiSystem& system) : system(system) {}

UiDriver::UiDriver() : UiDriver(UiSystem::Instance()) {}

Widget* UiDriver::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    // "Gallery/Buttons/Ok" splits into the canvas name "Gallery" and the rest "Buttons/Ok"; a path
    // without a slash leaves the rest empty.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const auto& canvases = system.Canvases();
    // Topmost canvas first, as a player sees it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if ((*it)->Name() == root) {
            // Canvases may share a name, so a canvas that lacks the rest of the path does not end
            // the search.
            if (Widget* found = (*it)->Find(rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool UiDriver::IsVisible(std::string_view path) const {
    const Widget* w = Find(path);
    return w && w->IsVisible();
}

Widget* UiDriver::Reachable(std::string_view path) const {
    Widget* w = Find(path);
    if (!w) {
        log::Warn("UI: no widget at \"{}\"", path);
        return nullptr;
    }
    if (!w->IsVisible()) {
        log::Warn("UI: widget \"{}\" is hidden", path);
        return nullptr;
    }
    return w;
}

Widget* UiDriver::TopmostAt(std::string_view path) const {
    Widget* w = Find(path);
    if (!w) {
        return nullptr;
    }
    system.Layout();
    return system.HitTest(w->ScreenRect().Center());
}

bool UiDriver::PressAt(std::string_view path, glm::vec2& centre) {
    Widget* w = Reachable(path);
    if (!w) {
        return false;
    }
    // Layout comes first because both the centre and the hit test depend on current screen
    // rectangles.
    system.Layout();
    centre = w->ScreenRect().Center();
    Widget* top = system.HitTest(centre);
    // The hit may land on a widget inside the target, which still counts as reaching it.
    const bool onIt = top && top->IsWithin(*w);
    if (!onIt && top) {
        log::Warn("UI: widget \"{}\" is covered by \"{}\"", path, top->Path());
    } else if (!onIt) {
        log::Warn("UI: widget \"{}\" cannot be reached at its centre (clipped or off screen)", path);
    } else if (!w->AcceptsInput()) {
        log::Warn("UI: widget \"{}\" is not interactable", path);
    }
    // Sent even when the target is covered, so the widget on top reacts as it would on screen; the
    // result still reports false.
    system.PointerDown(kPointerId, centre);
    return onIt && w->AcceptsInput();
}

bool UiDriver::Click(std::string_view path) {
    glm::vec2 centre;
    const bool reached = PressAt(path, centre);
    // A covered widget returns false although a press was sent, so the lift depends on the
    // pointer's state, not on the result.
    if (system.IsPointerDown(kPointerId)) {
        system.PointerUp(kPointerId, centre);
    }
    return reached;
}

bool UiDriver::Press(std::string_view path) {
    Release();
    const bool reached = PressAt(path, heldAt);
    // Taken from the pointer rather than from reached, so Release also lifts a press that landed
    // on a covering widget.
    holding = system.IsPointerDown(kPointerId);
    return reached;
}

void UiDriver::Release() {
    if (holding) {
        system.PointerUp(kPointerId, heldAt);
        holding = false;
    }
}

bool UiDriver::Drag(std::string_view path, glm::vec2 delta, int steps) {
    glm::vec2 at;
    const bool reached = PressAt(path, at);
    if (!system.IsPointerDown(kPointerId)) {
        return false;
    }
    steps = steps < 1 ? 1 : steps;
    for (int i = 0; i < steps; ++i) {
        // A delta of (100, 0) in 5 steps gives five moves of 20 px. Raising steps to at least 1
        // avoids dividing by zero.
        at += delta / static_cast<float>(steps);
        system.PointerMove(kPointerId, at);
    }
    system.PointerUp(kPointerId, at);
    return reached;
}

bool UiDriver::Type(std::string_view path, std::string_view text) {
    if (!Click(path)) {
        return false;
    }
    if (system.Focused() != Find(path)) {
        log::Warn("UI: widget \"{}\" does not take text", path);
        return false;
    }
    // Text goes to the focused widget, so the click must come first. A TextInput appends it to
    // what it already holds, and Enter then ends the edit.
    system.Text(text);
    system.KeyPress(Key::Enter);
    return true;
}

std::string UiDriver::Text(std::string_view path) const {
    const Widget* w = Find(path);
    // dynamic_cast on a null pointer yields null, so a missing widget falls through to the
    // warning, as does a button without a caption.
    if (const auto* label = dynamic_cast<const Label*>(w)) {
        return label->Text();
    }
    if (const auto* input = dynamic_cast<const TextInput*>(w)) {
        return input->Text();
    }
    if (const auto* button = dynamic_cast<const Button*>(w)) {
        if (const Label* caption = button->Caption()) {
            return caption->Text();
        }
    }
    log::Warn("UI: no text at \"{}\"", path);
    return {};
}

}  // namespace engine::ui
