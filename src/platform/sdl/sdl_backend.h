#pragma once
// The windowed platform: an SDL2 window with an OpenGL 3.3 core context, the renderer,
// the interface drawing, the mixer on SDL audio and the real input devices.
#include <memory>
#include <string>

#include "platform/backend.h"

namespace eng {

// A windowed backend, or null with `error` set when no window or GL context can be made.
std::unique_ptr<Backend> makeSdlBackend(const WindowOptions& options, std::string& error);

}  // namespace eng
