#pragma once
// The shared drawing state of the renderer: the program (textured and plain variants) with
// its uniform locations, the two pipeline states (opaque, blended), and a stream buffer for
// geometry built each frame. Scene and interface renderers both draw through it.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/gl_resources.h"
#include "platform/sdl/shaders.h"

namespace eng::gl {

struct Uniforms {
    GLint mode, model, normalMat, viewProj, camPos, bend, bendOn, texST, color, lit, lightDir,
        lightColor, ambient, fog, fogColor, screen, blended, alphaKeep, tex, camForward;
};

// What every draw of a frame shares: camera, bend, light and fog.
struct FrameUniforms {
    Mat4 viewProj{1};
    Vec3 cameraPos{0}, cameraForward{0, 0, 1}, bend{0}, lightDir{0, -1, 0}, lightColor{0},
        ambient{0.5f}, fogColor{1};
    Vec2 fog{1e6f, 2e6f};
    Vec2 screen{1, 1};
};

class Pipeline {
  public:
    Pipeline() = default;
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    bool init(std::string& error);
    // Starts a pass: sends the frame's shared values to both variants.
    void begin(const FrameUniforms& frame);
    // Picks the variant for the next draws: textured, or plain for untextured surfaces.
    void select(bool textured);

    // Depth tested and written, no blending.
    void opaque();
    // Depth tested, not written, premultiplied blending; `additive` adds light instead.
    void blended(bool additive);
    void setMode(DrawMode mode);
    void setFogColor(const Vec3& c);

    void setModel(const Mat4& model);
    void setSurface(const Color& color, const Vec2& scale, const Vec2& offset, bool lit,
                    bool bends);
    void bindTexture(GLuint tex);
    // Draws triangles from vertices made this frame.
    void drawStream(const std::vector<Vertex>& verts);
    void drawStream(const Vertex* verts, size_t count);

  private:
    struct State {
        int mode = 0;
        float blended = 0, alphaKeep = 1;
        Vec3 fogColor{1};
        bool operator==(const State&) const = default;
    };
    struct Slot {
        Program program;
        Uniforms u{};
        State sent;
        bool fresh = true;
    };
    const Uniforms& u() const { return slots_[current_].u; }
    void sendState();

    Slot slots_[2];  // 0 plain, 1 textured
    int current_ = 1;
    State state_;
    GLuint streamVao_ = 0, streamVbo_ = 0;
    GLuint boundTexture_ = 0;
};

}  // namespace eng::gl
