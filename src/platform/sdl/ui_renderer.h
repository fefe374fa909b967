#pragma once
// Draws every canvas over the 3D view in screen pixels: images (plain, rounded, sprite,
// filled), pictures, labels with outline, and text fields; the mesh effects on an element's object
// recolour what it laid out. Canvases draw in
// sorting order, each tree depth first so children cover their parents.
// Driven by the SDL backend after the scene renderer.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/font.h"
#include "platform/sdl/gl_resources.h"
#include "platform/sdl/pipeline.h"
#include "platform/sdl/text_layouts.h"
#include "platform/ui.h"
#include "platform/ui_mesh.h"

namespace eng::gl {

// How a label scaled unevenly (a name folding shut along one axis) is drawn: its text laid
// out at `size` times its font size in the box it would fill unfolded, then squeezed by
// `fold` about the centre of the box it fills now. An even scale gives a fold of (1, 1).
struct LabelFold {
    float size = 1;
    Vec2 fold{1, 1};

    bool folded() const { return fold.x != 1 || fold.y != 1; }
    Rect layoutBox(const Rect& drawn) const;
    Vec2 place(const Rect& drawn, Vec2 laidOut) const;
};
// `axes`: the element's scale on screen along x and y (both above 0).
LabelFold labelFold(Vec2 axes);

class UiRenderer {
  public:
    explicit UiRenderer(Pipeline& pipeline) : p_(pipeline) {}
    bool init();
    // Lays out every canvas; returns a hash of the result (equal hashes draw the same).
    std::uint64_t prepare(World& world, int width, int height, TextureCache& textures,
                          text::Fonts& fonts, GLuint atlasTexture);
    // Draws what `prepare` laid out over the bound framebuffer.
    void submit();
    // A text field had the focus in the last `prepare` (phones then show their keyboard).
    bool wantsText() const { return wantsText_; }
    std::function<void()> syncAtlas;

    // Corner radius of rounded images, in reference pixels (and at most half the height).
    static constexpr float ROUNDED_RADIUS = 14;
    static constexpr float CARET_BLINK_SECONDS = 0.5f;
    // Placeholder text is drawn at this share of the text colour's alpha.
    static constexpr float PLACEHOLDER_ALPHA = 0.5f;

  private:
    struct Batch {
        GLuint texture;
        size_t first, count;
    };
    void buildCanvas(GameObject& canvasRoot, const Canvas& canvas);
    void buildNode(GameObject& obj, const Canvas& canvas);
    void addImage(const Image& img, const Rect& r, float scale);
    void addPicture(const Picture& p, const Rect& r);
    void addLabel(GameObject& obj, const std::string& text, int fontSize, bool bold,
                  const Color& color, TextAlign align, const Rect& r, const LabelFold& fold);
    // Runs the mesh effects of `obj` on the vertices laid out since `first`.
    void runMeshEffects(const GameObject& obj, size_t first);
    void addTextField(GameObject& obj, const TextField& field, const Rect& r, float scale);
    void quad(GLuint tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, const Color& c0, const Color& c1);  // c0 bottom, c1 top
    void tri(GLuint tex, const Vec2 p[3], const Vec2 uv[3], const Color& c);
    void nineSlice(GLuint tex, const Rect& r, float radius, const Color& c);
    void radialFill(GLuint tex, const Rect& r, float amount, const Color& c);
    void use(GLuint tex);
    void findCanvases(GameObject& obj, std::vector<std::pair<GameObject*, const Canvas*>>& out);

    // The hash of what this prepare laid out (the last one's when nothing changed).
    std::uint64_t hashOfLayout();

    text::TextLayouts texts_;
    std::vector<Vertex> lastVerts_;
    std::vector<Batch> lastBatches_;
    std::uint64_t lastHash_ = 0;
    bool hashKnown_ = false;  // lastHash_ is the hash of lastVerts_ and lastBatches_

    Pipeline& p_;
    std::vector<Vertex> verts_;
    std::vector<Batch> batches_;
    TextureCache* textures_ = nullptr;
    text::Fonts* fonts_ = nullptr;
    GLuint atlas_ = 0;
    GLuint white_ = 0;
    TexturePtr roundedTexture_;
    int width_ = 1, height_ = 1;
    bool wantsText_ = false;
};

}  // namespace eng::gl
