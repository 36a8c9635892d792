#pragma once
/// WindowManager: shows at most one of its windows at a time, keeps a back stack of the windows
/// it left, and announces every window it opens through EOnOpen.
///
/// A scene may hold several managers side by side (main windows and popups in the menu; finish,
/// results and settings in a race). The windows are scene components owned by the scene; the
/// manager holds plain pointers to them for the scene's lifetime. Nothing of a manager is saved.
#include <string>
#include <vector>

#include "data/SerializableDictionary.h"
#include "menus/framework/Window.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace baton {

class WindowManager : public engine::Component {
public:
    /// The windows by identifier, in the order they were added (designer data).
    SerializableDictionary<WindowID, Window*> windows;
    /// Windows left by history-storing openings; the top is the back of the vector.
    std::vector<Window*> history;
    /// Raised with the identifier of every window the manager has just opened.
    engine::Event<WindowID> EOnOpen;

    /// Registers `window` under `id`. An identifier registered twice is logged and ignored.
    void Register(WindowID id, Window& window);

    /// Calls Init(this, paramsList) on every registered window, in registration order; a window
    /// registered under several identifiers is initialised once (its buttons must not get a
    /// listener per identifier). Opens nothing: the scene's entry opens the first window next.
    virtual void Init(const WindowParams& paramsList);
    /// Closes the current window, pushes it onto the history when `storeHistory`, makes the
    /// window registered under `windowId` current, opens it and raises EOnOpen. Reopening the
    /// current window closes and opens it again. An identifier this manager does not hold is
    /// logged; the current window then stays closed (still named by CurrentWindow) and no event
    /// is raised. Returns whether the window was opened.
    virtual bool Open(WindowID windowId, bool storeHistory);
    /// Goes back: reopens the top of the history (popping it only while two or more windows are
    /// stacked, so the bottom entry is never removed), or with an empty history just closes the
    /// current window and leaves none current, without an event.
    void Back();

    Window* CurrentWindow() const { return currentWindow; }
    void SetCurrentWindow(Window* window) { currentWindow = window; }

private:
    /// The window registered under `id`, or nullptr (logged) when there is none.
    Window* Lookup(WindowID id) const;
    /// The first identifier under which `window` is registered.
    const WindowID* FirstIdOf(const Window* window) const;
    /// The object's name, for log lines.
    std::string Describe() const;

    Window* currentWindow = nullptr;
};

}  // namespace baton
