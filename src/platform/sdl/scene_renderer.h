#pragma once
// Draws the 3D world for the main camera: opaque meshes front to back, the sky backdrop in
// the pixels they left (above the ground's outline only), then see-through and additive
// meshes, particles and 3D text back to front. Driven by the SDL backend once per frame,
// before the interface.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/sdl/gl_resources.h"
#include "platform/sdl/pipeline.h"
#include "platform/sdl/redraw_policy.h"
#include "platform/ui.h"

namespace eng::text {
class Fonts;
}

namespace eng::gl {

class SceneRenderer {
  public:
    // Hashes of a gathered frame: equal `full` hashes draw the same; `steady` leaves out
    // where objects under a DecorativeMotion stand, so it changes only when something else
    // does.
    struct Hashes {
        std::uint64_t full = 0, steady = 0;
    };

    explicit SceneRenderer(Pipeline& pipeline) : p_(pipeline) {}
    bool init();
    // Gathers what the main camera sees, and hashes it.
    Hashes prepare(World& world, int width, int height);
    // The share of the window's size the scene is drawn at (below 1 into a smaller target):
    // far stand-ins are chosen for the pixels actually drawn.
    void setRenderScale(float scale) { renderScale_ = scale; }
    // Where the gathered frame's decorative things stand, in window pixels (empty when none
    // are in view; the whole window when a box cannot be bounded, as for 3D text).
    PixelBox movingBox() const { return moving_; }
    // Draws what `prepare` gathered into the bound framebuffer.
    void submit(text::Fonts& fonts, GLuint atlasTexture);
    MeshCache& meshes() { return meshes_; }
    TextureCache& textures() { return textures_; }
    int drawCalls() const { return drawCalls_; }
    int culledLastFrame() const { return culled_; }
    // Screen height (-1 … 1) from which the sky backdrop is drawn in the gathered frame.
    float skyFloor() const { return skyFloor_; }
    // Uploads glyphs rasterised since the last call (3D text lays out mid-pass).
    std::function<void()> syncAtlas;
    // Draws one of each kind of thing once, off screen, so the first real frame is quick:
    // opaque and see-through, plain and textured, and text from the one-byte glyph atlas.
    // Needs nothing but the GL context, which may be current on another thread meanwhile.
    void warmUp(int width, int height);

    // Fog takes the sky's horizon colour: the mean of this band of the sky picture.
    static constexpr float HORIZON_BAND_LOW = 0.22f;
    static constexpr float HORIZON_BAND_HIGH = 0.42f;
    // Sky pictures are painted for this aspect; wider screens see more of them, not a stretch.
    static constexpr float SKY_REFERENCE_ASPECT = 16.0f / 9.0f;
    // Em size at which 3D text is rasterised.
    static constexpr int TEXT3D_PIXELS = 64;
    // The font size a 3D text with fontSize 0 is measured in.
    static constexpr int TEXT3D_DEFAULT_SIZE = 10;
    // The sky reaches this many pixels below the ground's outline, for the slices the
    // outline is followed in.
    static constexpr float SKY_FLOOR_MARGIN_PIXELS = 4;

  private:
    struct Item {
        const MeshRenderer* renderer;
        const MeshPtr* mesh;  // the renderer's mesh or, far away, its stand-in
        Mat4 model;
        float depth;
        bool ground;  // wide flat meshes go last, so what stands on them hides their pixels
        bool decorative;
    };
    // True when no part of the mesh, bent as the shader bends it, can reach the screen.
    bool outsideView(const Item& item) const;
    // Picks the program for a picture: plain when there is none or it is one colour.
    bool prepareTexture(const TexturePtr& t, Color& tint);
    void collect(GameObject& obj, const Mat4& parent, const Vec3& camPos, const Vec3& camFwd,
                 bool decorative);
    void setupFrame(const Camera& cam, int width, int height);
    Hashes hashFrame(const Camera& cam) const;
    PixelBox findMovingBox() const;
    // Window pixels an item's bounds can cover, or the whole window when unsure.
    PixelBox screenBox(const Item& item) const;
    void drawSky(float aspect);
    // Where the sky can show, from the ground meshes in view.
    float findSkyFloor() const;
    void drawItem(const Item& item);
    void drawParticles(const ParticleEffect& fx);
    void drawText3D(const Text3D& t, const Mat4& model, text::Fonts& fonts, GLuint atlas);
    Vec3 skyHorizonColor(const Material& sky);
    GLuint textureOf(const TexturePtr& t);
    // Meshes at least this wide count as ground.
    static constexpr float GROUND_WIDTH = 100;
    // The view test samples long meshes in slices this deep along z, with this much slack for
    // the curve between slices.
    static constexpr float CULL_SLICE = 30;
    static constexpr float CULL_MARGIN = 1;
    // A moving box reaches this many pixels past the projected bounds (edges, rounding).
    static constexpr int MOVING_MARGIN_PIXELS = 2;

    Pipeline& p_;
    MeshCache meshes_;
    TextureCache textures_;
    std::vector<Item> opaque_, blended_;
    std::vector<std::pair<const ParticleEffect*, float>> particles_;
    struct PlacedText {
        const Text3D* text;
        Mat4 model;
        bool decorative;
    };
    std::vector<PlacedText> texts_;
    std::vector<Vertex> stream_;
    const MeshRenderer* skyRenderer_ = nullptr;
    const Light* light_ = nullptr;
    Vec3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};
    int culled_ = 0;
    float pixelsPerUnit_ = 1;
    float renderScale_ = 1;
    float skyFloor_ = -1;
    PixelBox moving_;
    FrameUniforms frame_;
    const Camera* camera_ = nullptr;
    int width_ = 1, height_ = 1;
    TexturePtr particleDot_;
    // Horizon colour cache, per sky picture version.
    const Texture* horizonTexture_ = nullptr;
    int horizonVersion_ = -1;
    Vec3 horizonColor_{1};
    int drawCalls_ = 0;
    int frames_ = 0;
};

}  // namespace eng::gl
