#include "platform/sdl/scene_target.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace eng::gl {
namespace {

// Two triangles over the whole window from the vertex index; no vertex buffer needed. Not one
// larger triangle: the software rasteriser's copy loops take a pair that forms a rectangle.
constexpr char STRETCH_VERTEX[] = R"(#version 330 core
out vec2 vUv;
void main() {
    const int order[6] = int[6](0, 1, 2, 2, 1, 3);
    int id = order[gl_VertexID];
    vec2 corner = vec2(float(id & 1), float(id >> 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr char STRETCH_FRAGMENT[] = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv);
}
)";

}  // namespace

SceneTarget::~SceneTarget() {
    release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SceneTarget::init(bool smooth, std::string& error) {
    smooth_ = smooth;
    if (!stretch_.build(STRETCH_VERTEX, STRETCH_FRAGMENT, error)) return false;
    glUseProgram(stretch_.id());
    // The sampler stays on unit 0, the unit `finish` binds the colour texture to.
    glUniform1i(stretch_.uniform("uTex"), 0);
    glGenVertexArrays(1, &vao_);
    return true;
}

// Rounds to the nearest pixel: 1001 at 0.5 gives 501, while 1 at 0.25 rounds to 0 and is raised to
// 1.
int SceneTarget::scaled(int windowSize, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(windowSize) * scale)));
}

// Zeroed names make a second call harmless and force the next `begin` to rebuild.
void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void SceneTarget::begin(int width, int height) {
    if (!fbo_ || width != width_ || height != height_) {
        release();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
#ifdef __EMSCRIPTEN__
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
#else
        // Stored blue first, as the window's pixels are: Mesa's software rasteriser then
        // stretches the scene with its own copy loops (two triangles that make one
        // rectangle, no depth, one texture) instead of running the pixel program for each
        // of the window's pixels, which at 1920x1080 costs near half a full-size scene.
        // Named by its layout only, the driver may keep that order.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
#endif
        // One level, clamped: the plainest sampling there is.
        const GLint filter = smooth_ ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log("Render scale: the scene target is incomplete; the scene may not show");
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

// Depth test, blending and culling are left off for whatever draws next.
void SceneTarget::finish(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(stretch_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    // A core profile needs a bound vertex array even though this one has no attributes.
    glBindVertexArray(vao_);
    // Vertex 5, for example, looks up corner 3, which is (1, 1), the top right.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

}  // namespace eng::gl
