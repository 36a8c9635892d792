#pragma once
// Turns SDL events into widget-layer input: the mouse is pointer 0 (one touch
// on desktop), each finger of a touch screen is its own pointer, typed text and
// the editing keys go to the focused widget, and window size changes resize the
// UI. Every event also goes to the input layer's SdlInputFeed, which keeps the
// held keys, touches and accelerometer the driving input reads. Positions are
// converted to drawable pixels (high-DPI aware).

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

class AppWindow;

/// What the frame loop must do after an event.
enum class EventResult { Continue, Quit };

/// Tells the device state whether this is a phone or tablet and opens the accelerometer if
/// there is one. Call once after SDL's video system started.
void OpenDevices();

/// Feeds one SDL event to the widget layer and the device state.
EventResult HandleSdlEvent(const SDL_Event& event, const AppWindow& window);

}  // namespace engine
