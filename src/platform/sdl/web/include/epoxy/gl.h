#pragma once
// The browser build's stand-in for libepoxy's header: there the GL entry points are WebGL 2's
// (OpenGL ES 3.0), linked in by Emscripten, so the renderer's sources stay one for both.
#include <GLES3/gl3.h>
