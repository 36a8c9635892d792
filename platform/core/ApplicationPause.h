#pragma once
/// The application going to the background (true: minimised, the phone's home screen) and
/// coming back (false), raised by the window layer between frames. Components that must
/// stop something the frame loop does not stop for them (a video's countdown, music) listen.
#include "platform/core/Event.h"

namespace engine {

Event<bool>& ApplicationPause();

}  // namespace engine
