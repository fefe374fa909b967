#pragma once
// The shader program every pass shares, in a textured and a plain variant. A software
// rasteriser builds a pipeline for each program and state it meets, so the world, the sky
// backdrop, particles, 3D text and the interface all run through it with `uMode`, in just
// two pipeline states (opaque and premultiplied blending). The plain variant saves the
// texture fetch, the dearest part of a pixel there, for everything without a picture.
#include <string>

namespace eng::gl {

enum class DrawMode { World = 0, Backdrop = 1, Screen = 2 };

std::string vertexShader(bool textured);
std::string fragmentShader(bool textured);

}  // namespace eng::gl
