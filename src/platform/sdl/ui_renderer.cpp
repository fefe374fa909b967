/*
 * Turns the canvases of a world into one list of screen-space triangles, cut into batches by
 * texture, and draws it. prepare() collects the canvases, walks their trees in paint order and
 * returns a hash of the layout; submit() then draws what prepare() left behind, so it has to come
 * second. The walk appends to a shared vertex list through quad() and tri(), and mesh effects
 * rewrite the newest stretch of that list in place. The previous frame's lists are kept, so that
 * an unchanged layout can reuse its hash.
 */
#include "platform/sdl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/frame_hash.h"
#include "platform/time.h"

namespace eng::gl {
namespace {

// The disc fills the texture, so each quarter of it serves as one corner of 32 by 32 texels.
constexpr int ROUNDED_TEXTURE_SIZE = 64;
constexpr float PI = 3.14159265f;
// Below this an element is shrunk away: nothing of it is drawn.
constexpr float MIN_VISIBLE_SCALE = 0.02f;

// Makes a white disc whose alpha holds the shape, so the vertex colour alone decides the tint.
TexturePtr makeRoundedTexture() {
    auto t = std::make_shared<Texture>();
    t->name = "rounded corner";
    const int n = ROUNDED_TEXTURE_SIZE;
    t->width = t->height = n;
    t->repeat = false;
    const float r = n * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured from the texel's centre, hence the half, which keeps the disc symmetrical.
            const float dx = static_cast<float>(x) + 0.5f - r,
                        dy = static_cast<float>(y) + 0.5f - r;
            // The edge fades over one texel: at r = 32 a distance of 31.5 gives 1, 32 gives 0.5
            // and 32.5 gives 0.
            const float a = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            t->rgba.insert(t->rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)});
        }
    return t;
}

}  // namespace

// Builds only the pixels of the corner texture; its GL texture is asked for when addImage() first
// needs it.
bool UiRenderer::init() {
    roundedTexture_ = makeRoundedTexture();
    return true;
}

// Only the last batch is ever extended. Going back to an earlier one with the same texture would
// save a draw but break the paint order. Callers append their vertices right after this and raise
// the batch's count to match.
void UiRenderer::use(GLuint tex) {
    if (!batches_.empty() && batches_.back().texture == tex) return;
    batches_.push_back({tex, verts_.size(), 0});
}

// `bottom` colours the y0 edge and `top` the y1 edge, y running upwards. The normal is filler, as
// screen mode returns before the lighting.
void UiRenderer::quad(GLuint tex, float x0, float y0, float x1, float y1, float u0, float v0,
                      float u1, float v1, const Color& bottom, const Color& top) {
    use(tex);
    const Color c0 = vertexColor(bottom), c1 = vertexColor(top);
    const Vertex a{x0, y0, 0, 0, 0, -1, u0, v0, c0.r, c0.g, c0.b, c0.a},
        b{x1, y0, 0, 0, 0, -1, u1, v0, c0.r, c0.g, c0.b, c0.a},
        c{x1, y1, 0, 0, 0, -1, u1, v1, c1.r, c1.g, c1.b, c1.a},
        d{x0, y1, 0, 0, 0, -1, u0, v1, c1.r, c1.g, c1.b, c1.a};
    // Two triangles sharing the diagonal a to c, written out as six vertices because the batches
    // draw without indices.
    verts_.insert(verts_.end(), {a, b, c, a, c, d});
    batches_.back().count += 6;
}

void UiRenderer::tri(GLuint tex, const Vec2 p[3], const Vec2 uv[3], const Color& colour) {
    use(tex);
    const Color c = vertexColor(colour);
    for (int i = 0; i < 3; ++i)
        verts_.push_back({p[i].x, p[i].y, 0, 0, 0, -1, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
    batches_.back().count += 3;
}

// Keeps the corners round at any size by stretching only the middle bands. A width of 100 with
// radius 20 is cut at 0, 20, 80 and 100.
void UiRenderer::nineSlice(GLuint tex, const Rect& r, float radius, const Color& c) {
    // Opposite corners may meet but not overlap: a width of 30 turns a radius of 20 into 15. The
    // outer max keeps a negative size from giving a negative radius.
    radius = std::max(0.0f, std::min({radius, r.w * 0.5f, r.h * 0.5f}));
    const float xs[4] = {r.x, r.x + radius, r.x + r.w - radius, r.x + r.w};
    const float ys[4] = {r.y, r.y + radius, r.y + r.h - radius, r.y + r.h};
    // Both inner cuts sample the middle of the disc, which is opaque, so the stretched bands come
    // out solid.
    const float us[4] = {0, 0.5f, 0.5f, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops bands without area, such as the middle column when the radius is half the
            // width.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            quad(tex, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], us[j], us[i + 1], us[j + 1], c, c);
        }
}

void UiRenderer::radialFill(GLuint tex, const Rect& r, float amount, const Color& c) {
    // Clockwise from the top, a fan of thin slices clipped to the rectangle.
    constexpr int SEGMENTS = 48;
    const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // Follows a ray from the centre to the first side it meets. Angle 0 points straight up, and
    // the 1e9 stands in for a side the ray runs parallel to, so the other side wins.
    auto edgePoint = [&](float angle) {
        const Vec2 d{std::sin(angle), std::cos(angle)};
        const float sx = std::fabs(d.x) > 1e-6f ? (r.w * 0.5f) / std::fabs(d.x) : 1e9f;
        const float sy = std::fabs(d.y) > 1e-6f ? (r.h * 0.5f) / std::fabs(d.y) : 1e9f;
        return centre + d * std::min(sx, sy);
    };
    // The picture stays where it would be in the full rectangle, so the fan uncovers it rather
    // than bending it. An empty side gives 0 instead of a division by zero.
    auto uvOf = [&](const Vec2& p) {
        return Vec2{r.w > 0 ? (p.x - r.x) / r.w : 0, r.h > 0 ? (p.y - r.y) / r.h : 0};
    };
    // The slice count follows the amount, keeping slices about equally thin: 0.5 gives 24, and a
    // sliver still gets one.
    const int n = std::max(1, static_cast<int>(std::ceil(SEGMENTS * amount)));
    const float total = 2 * PI * amount;
    for (int i = 0; i < n; ++i) {
        const float a0 = total * static_cast<float>(i) / n,
                    a1 = total * static_cast<float>(i + 1) / n;
        const Vec2 p[3] = {centre, edgePoint(a0), edgePoint(a1)};
        const Vec2 uv[3] = {uvOf(p[0]), uvOf(p[1]), uvOf(p[2])};
        tri(tex, p, uv, c);
    }
}

// Picks the texture in the order sprite, rounded corner, plain white; a sprite that yields texture
// 0 counts as none. A full radial fill goes on to the ordinary quad path.
void UiRenderer::addImage(const Image& img, const Rect& r, float scale) {
    const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (fill <= 0 || img.color.a <= 0) return;
    GLuint tex = img.sprite ? textures_->get(img.sprite) : 0;
    const bool rounded = !tex && img.rounded;
    if (!tex) tex = rounded ? textures_->get(roundedTexture_) : white_;
    if (img.fillMethod == FillMethod::Radial && fill < 1) {
        radialFill(tex, r, fill, img.color);
        return;
    }
    Rect f = r;
    float u1 = 1, v1 = 1;
    if (img.fillMethod == FillMethod::Horizontal) {
        // Size and texture range shrink together, so the picture is cropped, not squeezed: 200
        // wide at 0.25 draws 50 pixels with u up to 0.25.
        f.w *= fill;
        u1 = fill;
    } else if (img.fillMethod == FillMethod::Vertical) {
        f.h *= fill;
        v1 = fill;
    }
    if (rounded) {
        // The radius comes from the unfilled height; nineSlice() then limits it again to what the
        // filled part can hold.
        nineSlice(tex, f, std::min(ROUNDED_RADIUS * scale, r.h * 0.5f), img.color);
        return;
    }
    quad(tex, f.x, f.y, f.x + f.w, f.y + f.h, 0, 0, u1, v1, img.color, img.color);
}

void UiRenderer::addPicture(const Picture& p, const Rect& r) {
    if (p.color.a <= 0) return;
    GLuint tex = p.texture ? textures_->get(p.texture) : white_;
    if (!tex) tex = white_;
    quad(tex, r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 1, 1, p.color, p.color);
}

// Splits the scale into a uniform text size and a squeeze: axes (0.5, 1) give size 1 and fold
// (0.5, 1). The larger axis must be above zero, which buildNode() ensures by its minimum scale.
LabelFold labelFold(Vec2 axes) {
    const float size = std::max(axes.x, axes.y);
    return {size, axes / size};
}

// Undoes the squeeze about the centre, so lines break as they would unfolded: 100 wide at a fold
// of 0.5 is laid out in 200.
Rect LabelFold::layoutBox(const Rect& drawn) const {
    if (!folded()) return drawn;
    const float w = drawn.w / fold.x, h = drawn.h / fold.y;
    return {drawn.x + (drawn.w - w) * 0.5f, drawn.y + (drawn.h - h) * 0.5f, w, h};
}

// The reverse of layoutBox(): a point on the edge of the layout box lands on the edge of the drawn
// one.
Vec2 LabelFold::place(const Rect& drawn, Vec2 laidOut) const {
    if (!folded()) return laidOut;
    const Vec2 centre(drawn.x + drawn.w * 0.5f, drawn.y + drawn.h * 0.5f);
    return centre + (laidOut - centre) * fold;
}

void UiRenderer::addLabel(GameObject& obj, const std::string& text, int fontSize, bool bold,
                          const Color& color, TextAlign align, const Rect& r,
                          const LabelFold& fold) {
    if (text.empty() || color.a <= 0) return;
    const float scale = fold.size;
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    const auto& face = fonts_->face(bold);
    // Doubling the address leaves the odd number beside it free for the outline's own cached
    // layout.
    const auto id = reinterpret_cast<std::uintptr_t>(&obj) * 2;
    text::TextLayouts::Key key{text, fold.layoutBox(r), fonts_->faceId(bold), px, 0, 0, align};
    const auto place = [&](const text::PlacedGlyph& g, const Color& c) {
        const Vec2 a = fold.place(r, Vec2(g.x0, g.y0)), b = fold.place(r, Vec2(g.x1, g.y1));
        quad(atlas_, a.x, a.y, b.x, b.y, g.u0, g.v0, g.u1, g.v1, c, c);
    };
    // This reference outlives the second get() below, since an unordered_map does not move its
    // elements when it grows.
    const text::TextBlock& block = texts_.get(id, key, fonts_->atlas, face);
    if (auto* outline = obj.getComponent<Outline>(); outline && outline->enabled) {
        // The four shifted copies of an outline come as one widened glyph each.
        Color oc = outline->effectColor;
        // Ties the outline to the text's alpha, so both fade out together.
        oc.a *= color.a;
        const Vec2 spread = outline->effectDistance * scale;
        // At least one whole pixel each way, so a small label keeps its outline; the sign is
        // dropped because the ring spreads to both sides.
        const Vec2 d(std::max(1.0f, std::round(std::fabs(spread.x))),
                     std::max(1.0f, std::round(std::fabs(spread.y))));
        key.outlineX = static_cast<int>(std::lround(d.x));
        key.outlineY = static_cast<int>(std::lround(d.y));
        const text::TextBlock& ring = texts_.get(id + 1, key, fonts_->atlas, face);
        // Drawn before the glyphs, which therefore lie on top of their outline.
        for (const auto& g : ring.glyphs) place(g, oc);
    }
    const size_t first = verts_.size();
    for (const auto& g : block.glyphs) place(g, color);
    // Effects see the glyphs only, so a gradient leaves the outline as it is.
    runMeshEffects(obj, first);
}

// Copies the vertices from `first` to the end into a mesh, lets the effects change it and writes
// it back. It must run before anything else is appended, or the effects would reach that too.
void UiRenderer::runMeshEffects(const GameObject& obj, size_t first) {
    if (!hasMeshEffects(obj)) return;
    UiMesh mesh;
    mesh.reserve(verts_.size() - first);
    for (size_t i = first; i < verts_.size(); ++i) {
        const Vertex& v = verts_[i];
        mesh.push_back({{v.px, v.py}, {v.u, v.v}, {v.r, v.g, v.b, v.a}});
    }
    applyMeshEffects(obj, mesh);
    // Effects recolour and move vertices; the draw keeps the count it laid out.
    for (size_t i = 0; i < mesh.size() && first + i < verts_.size(); ++i) {
        Vertex& v = verts_[first + i];
        const UiVertex& m = mesh[i];
        v.px = m.position.x, v.py = m.position.y, v.u = m.uv.x, v.v = m.uv.y;
        const Color c = vertexColor(m.color);
        v.r = c.r, v.g = c.g, v.b = c.b, v.a = c.a;
    }
}

// A Label on the same object lends only its style here; buildNode() skips drawing it by itself.
void UiRenderer::addTextField(GameObject& obj, const TextField& field, const Rect& r, float scale) {
    const Label* style = obj.getComponent<Label>();
    const int size = style ? style->fontSize : 28;
    Color color = style ? style->color : Color::black();
    const float pad = 8 * scale;
    const Rect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
    std::string shown = field.text;
    if (shown.empty()) {
        color.a *= PLACEHOLDER_ALPHA;
        shown = field.placeholder;
    }
    addLabel(obj, shown, size, style && style->bold, color, TextAlign::MiddleLeft, inner,
             LabelFold{scale});
    // On for the first half of each blink period, off for the second. Each switch alters the
    // vertices and so the layout.
    const bool caretOn =
        std::fmod(Time::realtimeSinceStartup, 2.0 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
    if (!field.focused || !caretOn) return;
    const auto& face = fonts_->face(style && style->bold);
    const float px = static_cast<float>(size) * scale;
    float w = 0;
    // Measures the typed text, not `shown`, so the caret waits at the left edge while the
    // placeholder is up.
    for (auto cp : text::decodeUtf8(field.text)) w += face.advance(cp, px);
    const float h = px * 1.1f;
    const float x = std::round(inner.x + w + 1), y = std::round(r.y + (r.h - h) * 0.5f);
    Color caret = style ? style->color : Color::black();
    quad(white_, x, y, x + std::max(1.0f, 2 * scale), y + h, 0, 0, 1, 1, caret, caret);
}

// Draws an element before its children, so children paint over their parent. An inactive, dying or
// unseen object takes its whole subtree with it.
void UiRenderer::buildNode(GameObject& obj, const Canvas& canvas) {
    if (!obj.activeSelf() || obj.pendingDestroy()) return;
    if (const auto* unseen = obj.getComponent<Unseen>(); unseen && unseen->enabled) return;
    const auto* rt = obj.getComponent<RectTransform>();
    if (rt) {
        const Rect r = rt->screenRect();
        // Text follows the element's scale too, so labels pop in and shrink away; a label
        // scaled along one axis only folds, keeping its size along the other.
        const Vec2 axes = canvas.scaleFactor() * rt->scaleInCanvasXY();
        const float scale = axes.y;
        // Children are still visited, because each is judged by its own scale. Past this point
        // both axes are positive, as labelFold() needs.
        if (std::min(axes.x, axes.y) < MIN_VISIBLE_SCALE) {
            for (GameObject* ch : obj.children()) buildNode(*ch, canvas);
            return;
        }
        for (const auto& c : obj.components()) {
            if (!c->enabled) continue;
            // Marks where this component's vertices begin, so effects leave those of earlier
            // components alone.
            const size_t first = verts_.size();
            if (auto* img = detail::componentAs<const Image>(c.get())) {
                addImage(*img, r, scale);
                runMeshEffects(obj, first);
            } else if (auto* pic = detail::componentAs<const Picture>(c.get())) {
                addPicture(*pic, r);
                runMeshEffects(obj, first);
            } else if (auto* field = detail::componentAs<const TextField>(c.get())) {
                addTextField(obj, *field, r, scale);
                wantsText_ = wantsText_ || field->focused;
            } else if (auto* label = detail::componentAs<const Label>(c.get())) {
                if (obj.getComponent<TextField>())
                    continue;  // the field draws with the label's style
                addLabel(obj, label->text, label->fontSize, label->bold, label->color,
                         label->alignment, r, labelFold(axes));
            }
        }
    }
    for (GameObject* ch : obj.children()) buildNode(*ch, canvas);
}

// Lists the outermost enabled canvas on each branch; a disabled one is passed through to its
// children.
void UiRenderer::findCanvases(GameObject& obj,
                              std::vector<std::pair<GameObject*, const Canvas*>>& out) {
    if (!obj.activeSelf() || obj.pendingDestroy()) return;
    if (auto* c = obj.getComponent<Canvas>(); c && c->enabled) {
        out.emplace_back(&obj, c);
        return;  // nested canvases draw with their parent tree
    }
    for (GameObject* ch : obj.children()) findCanvases(*ch, out);
}

// Keeps plain pointers to the caches, which must outlive their use here. Without a canvas it
// returns 0 and leaves nothing to draw.
std::uint64_t UiRenderer::prepare(World& world, int width, int height, TextureCache& textures,
                                  text::Fonts& fonts, GLuint atlasTexture) {
    textures_ = &textures;
    fonts_ = &fonts;
    atlas_ = atlasTexture;
    white_ = textures.white();
    width_ = width;
    height_ = height;
    // The last frame's layout stays at hand for the hash.
    std::swap(verts_, lastVerts_);
    std::swap(batches_, lastBatches_);
    verts_.clear();
    batches_.clear();
    wantsText_ = false;
    std::vector<std::pair<GameObject*, const Canvas*>> canvases;
    for (const auto& root : world.roots()) findCanvases(*root, canvases);
    if (canvases.empty()) {
        // The stored hash now belongs to an older frame. Without this, a next frame with a canvas
        // but no vertices would match the empty lists and return it.
        hashKnown_ = false;
        return 0;
    }
    // Lower orders paint first; a stable sort leaves equal ones in the order the trees were
    // walked.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) {
        return a.second->sortingOrder < b.second->sortingOrder;
    });

    // A full atlas starts over mid-build; build once more so every quad sees the new atlas,
    // every text laid out afresh as it was the first time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        verts_.clear();
        batches_.clear();
        // Asked before building as well, so that the check afterwards concerns this attempt only.
        fonts.atlas.consumeOverflow();
        for (auto& [obj, canvas] : canvases) buildNode(*obj, *canvas);
        if (!fonts.atlas.consumeOverflow()) break;
        texts_.clear();
    }
    // Once per frame, after the last attempt, when every text still on screen has been asked for.
    texts_.sweep();
    return hashOfLayout();
}

std::uint64_t UiRenderer::hashOfLayout() {
    // A still screen lays out the same bytes every frame: comparing them with the last
    // frame's costs a fraction of hashing them, and the same bytes give the same hash.
    const bool sameBatches =
        std::equal(batches_.begin(), batches_.end(), lastBatches_.begin(), lastBatches_.end(),
                   [](const Batch& a, const Batch& b) {
                       return a.texture == b.texture && a.first == b.first && a.count == b.count;
                   });
    // The emptiness test keeps memcmp away from the null pointer an empty vector may hand out.
    const bool same = hashKnown_ && sameBatches && verts_.size() == lastVerts_.size() &&
                      (verts_.empty() || std::memcmp(verts_.data(), lastVerts_.data(),
                                                     verts_.size() * sizeof(Vertex)) == 0);
    if (!same) {
        FrameHash h;
        h.bytes(verts_.data(), verts_.size() * sizeof(Vertex));
        for (const auto& b : batches_) {
            h.add(b.texture);
            // `first` needs no hashing: batches lie back to back, so counts of 6, 12 and 6 already
            // imply starts of 0, 6 and 18.
            h.add(b.count);
        }
        lastHash_ = h.value();
    }
    hashKnown_ = true;
    return lastHash_;
}

void UiRenderer::submit() {
    // Comes before any drawing, since prepare() may have added glyphs to the atlas, and happens
    // even when there is nothing to draw.
    if (syncAtlas) syncAtlas();
    if (verts_.empty()) return;
    FrameUniforms f;
    // The vertex shader divides by this size, so a window of zero width or height counts as one
    // pixel.
    f.screen = {static_cast<float>(std::max(width_, 1)), static_cast<float>(std::max(height_, 1))};
    p_.begin(f);
    p_.blended(false);
    // Quads wind counter-clockwise but the radial fan winds clockwise, so culling would lose one
    // or the other.
    glDisable(GL_CULL_FACE);
    p_.setMode(DrawMode::Screen);
    for (const auto& b : batches_) {
        // Plain panels skip the texture fetch.
        p_.select(b.texture != white_);
        // White, scale 1 and offset 0 pass the colours and texture coordinates through as the
        // batches hold them.
        p_.setSurface(Color::white(), Vec2(1), Vec2(0), false, false);
        p_.bindTexture(b.texture);
        p_.drawStream(verts_.data() + b.first, b.count);
    }
    // Leaves depth writing on for whatever comes next; glClear does not touch the depth buffer
    // while the mask is off.
    glDepthMask(GL_TRUE);
}

}  // namespace eng::gl
