#pragma once
// The frame loop of the game executable. Windowed, each frame polls the SDL
// events (feeding the widget layer), clears the drawable, runs one loop frame
// (whose render hooks draw the world and whose UI hook draws the widgets) and
// presents it. Headless there is no window: the loop runs on its virtual clock.
//
// A run with `frames` set stops after that many frames; with `screenshot` it
// first writes the last frame to PNG. Capture runs advance the loop by its fixed
// frame time (1/60 s) per frame so their pictures do not depend on how fast the
// machine renders; interactive runs advance it by the real time that passed.

#include "platform/app/AppOptions.h"

namespace engine {

class Loop;

/// Runs until the window closes, the game asks the loop to quit, SIGINT/SIGTERM arrives or
/// `options.frames` have run. Returns the process exit code: 0 on success, 1 when the window
/// or the screenshot failed.
int RunApp(Loop& loop, const AppOptions& options);

}  // namespace engine
