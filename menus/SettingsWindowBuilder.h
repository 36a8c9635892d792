#pragma once
/// Builds the settings window in code, as a designer would place it: a centred panel with a
/// title, a back button, three tab buttons (audio, game, info) and the three tab windows under a
/// categories manager. The menu and race scenes register the result in their own manager.
///
/// Widget paths below the object named "Settings" (created under `parent`):
///   Panel/Back, Panel/Tabs/{Audio,Game,Info}, Panel/Audio/Content/{Volume,VolumeValue},
///   Panel/Game/Content/{Arrows,SteeringWheel,Gyroscope,Kmh,Mph}, Panel/Info/Content/...
#include "menus/framework/WindowManager.h"

namespace engine::ui {
class Widget;
}

namespace baton {

class SettingsWindow;

/// The settings window under `parent`, not yet registered or initialised. Owned by the scene.
SettingsWindow& BuildSettingsWindow(engine::ui::Widget& parent);

/// For the widget gallery: a manager object under `parent` holding a settings window, initialised
/// and opened on the audio tab, and a button "SettingsDemo/Open" that opens it again after Back
/// has closed it. Needs a loaded profile.
WindowManager& BuildSettingsDemo(engine::ui::Widget& parent);

}  // namespace baton
