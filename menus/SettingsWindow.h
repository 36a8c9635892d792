#pragma once
/// SettingsWindow: the settings screen with three tabs (audio, game, info) held by its own
/// categories manager; the audio tab is shown first on every opening. Each scene that offers
/// settings has its own instance in its own window manager.
#include "menus/framework/Window.h"

namespace baton {

class CategoriesWindowManager;

class SettingsWindow : public Window {
public:
    /// Holds the three tab windows (scene data).
    CategoriesWindowManager* categoriesWindowManager = nullptr;

    /// The base Init, then the tabs' manager with an empty list.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    /// The base Open, then the audio tab (with history).
    void Open() override;
};

}  // namespace baton
