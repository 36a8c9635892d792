/*
 * Switches between registered windows by closing the current one, changing currentWindow and
 * opening the next. Open can push the window being left onto history, and Back takes its target
 * from there. Both raise EOnOpen last, so listeners already see the new window as current. Init
 * reaches only windows registered before it runs.
 */
#include "menus/framework/WindowManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace baton {

void WindowManager::Register(WindowID id, Window& window) {
    if (windows.ContainsKey(id)) {
        engine::log::Error("Window manager '{}': window {} ({}) is registered twice; the second is ignored", Describe(),
                           static_cast<int>(id), WindowIdName(id));
        return;
    }
    windows.Add(id, &window);
}

void WindowManager::Init(const WindowParams& paramsList) {
    std::vector<Window*> done;
    for (const auto& pair : windows.Pairs()) {
        Window* window = pair.Value();
        if (!window || std::find(done.begin(), done.end(), window) != done.end()) continue;
        window->Init(*this, paramsList);
        done.push_back(window);
    }
}

bool WindowManager::Open(WindowID windowId, bool storeHistory) {
    if (currentWindow) currentWindow->Close();
    Window* window = Lookup(windowId);
    if (!window) return false;
    // Follows the lookup, so a failed opening adds nothing to the history.
    if (storeHistory && currentWindow) history.push_back(currentWindow);
    currentWindow = window;
    window->Open();
    EOnOpen.Invoke(windowId);
    return true;
}

void WindowManager::Back() {
    Window* taken = nullptr;
    if (!history.empty()) {
        taken = history.back();
        // From [Lobby, Garage], Back opens Garage and leaves [Lobby]; the next Back opens Lobby
        // and still leaves [Lobby].
        if (history.size() >= 2) history.pop_back();
    }
    if (currentWindow) currentWindow->Close();
    currentWindow = taken;
    if (!taken) return;
    taken->Open();
    // The history keeps windows, not identifiers, so a window registered under several is
    // announced under its first, whichever one opened it.
    if (const WindowID* id = FirstIdOf(taken)) EOnOpen.Invoke(*id);
}

Window* WindowManager::Lookup(WindowID id) const {
    for (const auto& pair : windows.Pairs()) {
        // An entry with a null window counts as not registered.
        if (pair.Key() == id && pair.Value()) return pair.Value();
    }
    engine::log::Error("Window manager '{}': no window is registered under id {} ({})", Describe(),
                       static_cast<int>(id), WindowIdName(id));
    return nullptr;
}

const WindowID* WindowManager::FirstIdOf(const Window* window) const {
    for (const auto& pair : windows.Pairs()) {
        if (pair.Value() == window) return &pair.Key();
    }
    return nullptr;
}

std::string WindowManager::Describe() const { return GetGameObject().Name(); }

}  // namespace baton
