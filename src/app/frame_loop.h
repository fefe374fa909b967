#pragma once
// Who calls the frames: the program's own loop on the desktop; in the browser, which must
// have control back between frames to draw them and hand over input, the page's animation
// frames.
#include <functional>
#include <string>

namespace app {

// Calls `frame` until it returns false, then `end`, whose exit status it returns. In the
// browser it returns 0 once the frames are handed to the page; `end`'s status then goes to
// the page's `Module.onGameEnd` when the last frame is done.
int runFrames(std::function<bool()> frame, std::function<int()> end);

// What main returns. The run is over then, and the log is closed, unless the browser's page
// goes on calling its frames; the page hears a run that ended in main as `Module.onGameEnd`.
int leaveMain(int status);

// In the browser the page reads the running scene's name as `Module.sceneName` (its tests
// wait on it), from the last call; elsewhere this does nothing.
void showScene(const std::string& name);

}  // namespace app
