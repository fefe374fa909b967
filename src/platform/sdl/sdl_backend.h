#pragma once
// The windowed platform: an SDL2 window with an OpenGL 3.3 core context, the renderer,
// the interface drawing, the mixer on SDL audio and the real input devices.
#include <memory>
#include <string>

#include "platform/backend.h"

namespace eng {

// Why no window was made: it failed, or there is no display to show it on (SDL would fall
// back to its invisible off-screen driver without being asked for it).
enum class WindowRefusal { Failed, NoDisplay };

// A windowed backend, or null with `error` (and `why`, when given) set when no window or GL
// context can be made.
std::unique_ptr<Backend> makeSdlBackend(const WindowOptions& options, std::string& error,
                                        WindowRefusal* why = nullptr);

}  // namespace eng
