#pragma once
// An off-screen colour and depth target for the 3D scene at a share of the window's size,
// stretched onto the window once drawn; the interface is then drawn over it at full size.
// Software renderers and weak machines pay for every pixel, so fewer 3D pixels buy frames.
// The stretch is one plain textured quad without depth or blending, which a software
// rasteriser turns into copy loops. Driven by the SDL backend when the render scale is below 1.
#include <epoxy/gl.h>

#include <string>

#include "platform/sdl/gl_resources.h"

namespace eng::gl {

class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Builds the stretch program; false with `error` set when it does not compile. A smooth
    // stretch filters between scene pixels; otherwise each is drawn as a block, which a
    // software rasteriser does in half the time.
    bool init(bool smooth, std::string& error);
    // The target's side for a window side at a scale (at least one pixel).
    static int scaled(int windowSize, float scale);
    // Binds a target of this size for drawing, making it anew when the size changes.
    void begin(int width, int height);
    // Stretches the drawn scene over the window's framebuffer (made without a depth
    // buffer, so the interface drawn next passes every depth test), bound afterwards.
    void finish(int windowWidth, int windowHeight);
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void release();

    Program stretch_;
    GLuint vao_ = 0;
    bool smooth_ = true;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng::gl
