#pragma once
// The shader program every pass shares, in a textured and a plain variant. A software
// rasteriser builds a pipeline for each program and state it meets, so the world, the sky
// backdrop, particles, 3D text and the interface all run through it with `uMode`, in just
// two pipeline states (opaque and premultiplied blending). The plain variant saves the
// texture fetch, the dearest part of a pixel there, for everything without a picture.
#include <string>
#include <string_view>

namespace eng::gl {

enum class DrawMode { World = 0, Backdrop = 1, Screen = 2 };

std::string vertexShader(bool textured);
std::string fragmentShader(bool textured);

// The shading language a shader is compiled for: OpenGL 3.3 core on the desktop, OpenGL ES
// 3.0 in the browser (WebGL 2), where a float needs a stated precision.
enum class GlslTarget { Desktop, WebGl2 };
#ifdef __EMSCRIPTEN__
constexpr GlslTarget BUILD_GLSL_TARGET = GlslTarget::WebGl2;
#else
constexpr GlslTarget BUILD_GLSL_TARGET = GlslTarget::Desktop;
#endif

// `source`, written for the desktop, with the version line (and precision) of `target`.
std::string forTarget(std::string_view source, GlslTarget target);

}  // namespace eng::gl
