/*
 * Turns the object tree into sorted lists of draws and sends them to GL in two steps. prepare
 * walks the tree, fills the lists and the frame's uniforms, drops meshes outside the view, finds
 * the sky's lower edge and the decorative box, and returns hashes from which a caller can tell
 * whether drawing is needed. submit then draws from those same lists, so it must follow a prepare.
 * The lists hold raw pointers into the world's objects, which therefore have to stay alive and in
 * place between the two calls.
 */
#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/bend_curve.h"
#include "platform/sdl/detail_level.h"
#include "platform/sdl/font.h"
#include "platform/sdl/frame_hash.h"
#include "platform/sdl/sky_floor.h"

namespace eng::gl {
namespace {

Vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Alpha is the squared distance from the rim, so the dot fades softly and its corners vanish.
// Texel (15, 15) lies 0.044 from the centre, giving 0.956 squared × 255 = 232; texel (0, 0) lies
// 1.37 away and clamps to 0.
TexturePtr makeParticleDot() {
    auto t = std::make_shared<Texture>();
    t->name = "particle dot";
    t->width = t->height = 32;
    t->repeat = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            t->rgba.insert(t->rgba.end(),
                           {255, 255, 255, static_cast<std::uint8_t>(a * a * 255.0f)});
        }
    return t;
}

// Splits the quad into triangles 0-1-2 and 0-2-3, so corners must run around its edge, not zigzag.
// It appends, which lets many quads share one draw; callers clear the stream first.
void pushQuad(std::vector<Vertex>& out, const Vec3 corners[4], const Vec2 uvs[4], const Vec4& c) {
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        out.push_back({corners[i].x, corners[i].y, corners[i].z, 0, 0, -1, uvs[i].x, uvs[i].y, c.x,
                       c.y, c.z, c.w});
}

// A material of an opaque kind still counts as blended once its colour's alpha drops below 0.999.
// The picture's own alpha is not looked at.
bool isBlended(const Material& m) {
    return m.shading == Shading::Transparent || m.shading == Shading::Additive ||
           m.color.a < 0.999f;
}

}  // namespace

// Must run before particles are drawn: effects without a texture fall back to this dot.
bool SceneRenderer::init() {
    particleDot_ = makeParticleDot();
    return true;
}

// A missing texture, or one the cache gives no id for, becomes plain white, which leaves the tint
// unchanged when multiplied.
GLuint SceneRenderer::textureOf(const TexturePtr& t) {
    const GLuint id = t ? textures_.get(t) : 0;
    return id ? id : textures_.white();
}

// Walks depth first, passing down the world matrix and the decorative mark. An inactive or dying
// object ends the walk there, so its children are left out too.
void SceneRenderer::collect(GameObject& obj, const Mat4& parent, const Vec3& camPos,
                            const Vec3& camFwd, bool decorative) {
    if (!obj.activeSelf() || obj.pendingDestroy()) return;
    const Mat4 model = parent * obj.transform.localMatrix();
    // The mark only ever turns on: a disabled DecorativeMotion does not cancel one inherited from
    // a parent.
    if (const auto* d = obj.getComponent<DecorativeMotion>(); d && d->enabled) decorative = true;
    for (const auto& c : obj.components()) {
        if (!c->enabled) continue;
        if (auto* mr = detail::componentAs<const MeshRenderer>(c.get())) {
            if (!mr->mesh || !mr->material) continue;
            if (mr->material->shading == Shading::Sky) {
                // The first sky found wins. Further ones are skipped and never join the mesh
                // lists.
                if (!skyRenderer_) skyRenderer_ = mr;
                continue;
            }
            // Item stores the address of this MeshPtr, not a copy, so whatever detailFor refers to
            // must outlive submit.
            const MeshPtr& mesh = detailFor(mr->mesh, model, camPos, pixelsPerUnit_);
            const Vec3 centre = Vec3(model * Vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1));
            // Distance along the view direction, not straight-line distance; both mesh passes sort
            // by it.
            const float depth = glm::dot(centre - camPos, camFwd);
            // A w of 0 leaves out the translation, so this is the box's diagonal turned and
            // scaled. A plane 120 wide and 0.2 high at scale 1 gives 120 >= 100 and 0.2 < 1, hence
            // ground. The absolute values are for mirrored or turned objects, whose extents can be
            // negative.
            const Vec3 extent = Vec3(model * Vec4(mesh->boundsMax - mesh->boundsMin, 0));
            const bool ground = std::fabs(extent.x) >= GROUND_WIDTH && std::fabs(extent.y) < 1;
            (isBlended(*mr->material) ? blended_ : opaque_)
                .push_back({mr, &mesh, model, depth, ground, decorative});
        } else if (auto* fx = detail::componentAs<const ParticleEffect>(c.get())) {
            // The whole effect gets one depth, taken at its object's origin (the matrix's last
            // column).
            if (!fx->particles.empty())
                particles_.emplace_back(fx, glm::dot(Vec3(model[3]) - camPos, camFwd));
        } else if (auto* t = detail::componentAs<const Text3D>(c.get())) {
            if (!t->text.empty()) texts_.push_back({t, model, decorative});
        } else if (auto* l = detail::componentAs<const Light>(c.get())) {
            if (!light_) light_ = l;
        }
    }
    for (GameObject* ch : obj.children()) collect(*ch, model, camPos, camFwd, decorative);
}

// Averages a band of the sky picture's rows once and keeps the mean until the picture or its
// version changes. The material's colour is multiplied in on each call, so animating the tint
// costs no rescan. A picture whose pixel data is absent or too short gives the tint alone.
Vec3 SceneRenderer::skyHorizonColor(const Material& sky) {
    const Texture* t = sky.mainTexture.get();
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
        return rgb(sky.color);
    if (t != horizonTexture_ || t->version != horizonVersion_) {
        horizonTexture_ = t;
        horizonVersion_ = t->version;
        const int y0 = static_cast<int>(HORIZON_BAND_LOW * static_cast<float>(t->height));
        // At least one row is asked for, even in a tiny picture. With a height of 512 the band is
        // rows 112 to 214; with a height of 1 it is row 0.
        const int y1 =
            std::max(y0 + 1, static_cast<int>(HORIZON_BAND_HIGH * static_cast<float>(t->height)));
        Vec3 sum(0);
        int n = 0;
        for (int y = y0; y < y1 && y < t->height; ++y)
            for (int x = 0; x < t->width; ++x) {
                const auto* px = &t->rgba[(static_cast<size_t>(y) * t->width + x) * 4];
                sum += Vec3(px[0], px[1], px[2]) / 255.0f;
                ++n;
            }
        horizonColor_ = n > 0 ? sum / static_cast<float>(n) : Vec3(1);
    }
    return horizonColor_ * rgb(sky.color);
}

// Needs the sky and light that collect found, so it runs after it. The view test, the moving box,
// the sky floor and the hashes all read frame_, so they come later.
void SceneRenderer::setupFrame(const Camera& cam, int width, int height) {
    const Transform& tr = cam.transform();
    const Vec3 pos = tr.position();
    const Quat rot = tr.rotation();
    // Built from position and rotation alone, so a scale on the camera's object does not distort
    // the view.
    const Mat4 camWorld = glm::translate(Mat4(1), pos) * glm::mat4_cast(rot);
    // The game's frame is left-handed (x right, y up, z ahead); GL looks down -z.
    const Mat4 view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(camWorld);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // Keeps the near plane in front of the eye; the far plane is then held at least one unit
    // beyond it, so the depth range can never be empty or reversed.
    const float nearClip = std::max(cam.nearClip, 0.01f);
    const Mat4 proj = glm::perspective(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)),
                                       aspect, nearClip, std::max(cam.farClip, nearClip + 1));
    cameraRight_ = rot * Vec3(1, 0, 0);
    cameraUp_ = rot * Vec3(0, 1, 0);
    FrameUniforms f;
    f.viewProj = proj * view;
    f.cameraPos = pos;
    f.cameraForward = rot * Vec3(0, 0, 1);
    const WorldBendController* bend = WorldBendController::active();
    f.bend = bend ? Vec3(bend->bendVertical, bend->bendHorizontal, bend->bendBias) : Vec3(0);
    // Without a light the direction is still a valid unit vector, while the colour stays black.
    f.lightDir = glm::normalize(Vec3(0.3f, -1, 0.4f));
    f.lightColor = Vec3(0);
    if (light_) {
        f.lightDir = glm::normalize(light_->transform().forward());
        f.lightColor = rgb(light_->color) * light_->intensity;
    }
    f.fogColor = skyRenderer_ ? skyHorizonColor(*skyRenderer_->material) : rgb(Light::fogColor);
    f.ambient = rgb(Light::ambient);
    f.fog = {Light::fogStart, Light::fogEnd};
    f.screen = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    frame_ = f;
}

// Counts, for each of the six clip planes, the sample points beyond it. Points beyond different
// planes do not prove a mesh hidden, since its middle may still cross the screen, so all must
// share one plane. Such a mesh is kept, at the cost of a needless draw.
bool SceneRenderer::outsideView(const Item& item) const {
    const Vec3 lo = (*item.mesh)->boundsMin - Vec3(CULL_MARGIN),
               hi = (*item.mesh)->boundsMax + Vec3(CULL_MARGIN);
    const bool bends = item.renderer->material->bends;
    const bend::Amounts amounts{frame_.bend.x, frame_.bend.y, frame_.bend.z};
    // Corners of slices through the bounds, in clip space; out when all lie beyond one plane.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    int points = 0;
    const float depth = hi.z - lo.z;
    // The margin is already in the depth: bounds 70 deep become 72, and 72 / 30 rounds up to 3
    // slices, so 4 cuts of 4 corners make 16 points.
    const int slices = std::max(1, static_cast<int>(std::ceil(depth / CULL_SLICE)));
    for (int s = 0; s <= slices; ++s) {
        const float z = lo.z + depth * static_cast<float>(s) / static_cast<float>(slices);
        for (int c = 0; c < 4; ++c) {
            Vec3 w = Vec3(item.model * Vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, z, 1));
            if (bends) w += bend::offset(w, frame_.cameraPos, amounts);
            // Comparing with w instead of dividing by it keeps the test meaningful for points
            // behind the eye, where w is negative.
            const Vec4 p = frame_.viewProj * Vec4(w, 1);
            outside[0] += p.x < -p.w;
            outside[1] += p.x > p.w;
            outside[2] += p.y < -p.w;
            outside[3] += p.y > p.w;
            outside[4] += p.z < -p.w;
            outside[5] += p.z > p.w;
            ++points;
        }
    }
    return std::any_of(std::begin(outside), std::end(outside), [&](int n) { return n == points; });
}

// Returns whether a picture was bound. A one-colour picture is multiplied into the tint instead
// (0.5 × 0.8 = 0.4), so callers must pass the tint to setSurface after this call, not before.
bool SceneRenderer::prepareTexture(const TexturePtr& t, Color& tint) {
    Color c;
    if (!t || textures_.solid(t, c)) {
        if (t) tint = Color(tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a);
        p_.select(false);
        return false;
    }
    p_.select(true);
    p_.bindTexture(textureOf(t));
    return true;
}

void SceneRenderer::drawSky(float aspect) {
    if (!skyRenderer_) return;
    const Material& m = *skyRenderer_->material;
    p_.setMode(DrawMode::Backdrop);
    // Alpha is forced to 1: the sky is the backmost layer, with nothing behind it to show through.
    Color tint(m.color.r, m.color.g, m.color.b, 1);
    prepareTexture(m.mainTexture, tint);
    p_.setSurface(tint, Vec2(1), Vec2(0), false, false);
    // The picture spans the screen's height; its width follows the screen's shape. Rows stop
    // half a texel short of the edges so the top never wraps into the bottom.
    const float span = aspect / SKY_REFERENCE_ASPECT;
    const int h = m.mainTexture ? std::max(m.mainTexture->height, 1) : 1;
    const float v0 = 0.5f / static_cast<float>(h), v1 = 1 - v0;
    auto uv = [&](float sx, float sy) {
        return Vec2(sx * span * m.mainTextureScale.x + m.mainTextureOffset.x,
                    (v0 + (v1 - v0) * sy) * m.mainTextureScale.y + m.mainTextureOffset.y);
    };
    // Below the ground's outline every pixel is covered: the quad stops there.
    const float margin = 2 * SKY_FLOOR_MARGIN_PIXELS / static_cast<float>(std::max(height_, 1));
    const float bottom = std::max(-1.0f, skyFloor_ - margin);
    // The texture coordinate starts at the same height as the cut, so trimming the quad does not
    // shift or squash the picture. A bottom of 0.19 gives 0.595.
    const float sb = (bottom + 1) * 0.5f;
    const Vec3 corners[4] = {{-1, bottom, 0}, {1, bottom, 0}, {1, 1, 0}, {-1, 1, 0}};
    const Vec2 uvs[4] = {uv(0, sb), uv(1, sb), uv(1, 1), uv(0, 1)};
    stream_.clear();
    pushQuad(stream_, corners, uvs, Vec4(1));
    // The corners run counterclockwise while submit has made clockwise the front, so the quad
    // would be culled otherwise.
    glDisable(GL_CULL_FACE);
    p_.drawStream(stream_);
    ++drawCalls_;
}

void SceneRenderer::drawItem(const Item& item) {
    const Material& m = *item.renderer->material;
    Color tint = m.color;
    prepareTexture(m.mainTexture, tint);
    p_.setSurface(tint, m.mainTextureScale, m.mainTextureOffset, m.shading == Shading::Lit,
                  m.bends);
    p_.setModel(item.model);
    const GpuMesh& gpu = meshes_.get(*item.mesh);
    // A mirrored object (negative scale) turns its faces inside out.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
    if (mirrored) glFrontFace(GL_CCW);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    // Back to the winding submit set up, which the next unmirrored item relies on.
    if (mirrored) glFrontFace(GL_CW);
    ++drawCalls_;
}

// Builds camera-facing squares in world space and draws the whole effect in one call.
void SceneRenderer::drawParticles(const ParticleEffect& fx) {
    stream_.clear();
    // Half vectors, so size is the full edge length: a size of 2 reaches 1 unit to each side of
    // the centre.
    const Vec3 r = cameraRight_ * 0.5f, up = cameraUp_ * 0.5f;
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& p : fx.particles) {
        // A life of zero or less counts as fully aged, which avoids a division by zero and shows
        // the end colour.
        const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        const Color c = lerp(fx.startColor, fx.endColor, t);
        const Vec3 corners[4] = {
            p.position - r * p.size - up * p.size, p.position + r * p.size - up * p.size,
            p.position + r * p.size + up * p.size, p.position - r * p.size + up * p.size};
        pushQuad(stream_, corners, uvs, {c.r, c.g, c.b, c.a});
    }
    Color tint = Color::white();
    prepareTexture(fx.texture ? fx.texture : particleDot_, tint);
    p_.setSurface(tint, Vec2(1), Vec2(0), false, true);
    // The corners are already in world space; a leftover model matrix from an earlier draw would
    // move them again.
    p_.setModel(Mat4(1));
    p_.drawStream(stream_);
    ++drawCalls_;
}

void SceneRenderer::drawText3D(const Text3D& t, const Mat4& model, text::Fonts& fonts,
                               GLuint atlas) {
    const int faceId = fonts.faceId(false);
    const text::TextBlock block = text::layoutText(fonts.atlas, fonts.face(false), faceId,
                                                   TEXT3D_PIXELS, t.text, Rect{}, t.anchor);
    // The em is characterSize × fontSize world units, fontSize 0 counting as the default size.
    const float em =
        t.characterSize * static_cast<float>(t.fontSize > 0 ? t.fontSize : TEXT3D_DEFAULT_SIZE);
    // Scales layout pixels to world units. With characterSize 0.5 and fontSize 0 the em is 0.5 ×
    // 10 = 5, so k is 5 / 64 and a glyph 32 pixels high stands 2.5 units tall.
    const float k = em / TEXT3D_PIXELS;
    stream_.clear();
    const Vec4 c{t.color.r, t.color.g, t.color.b, t.color.a};
    for (const auto& g : block.glyphs) {
        const Vec3 corners[4] = {{g.x0 * k, g.y0 * k, 0},
                                 {g.x1 * k, g.y0 * k, 0},
                                 {g.x1 * k, g.y1 * k, 0},
                                 {g.x0 * k, g.y1 * k, 0}};
        const Vec2 uvs[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
        pushQuad(stream_, corners, uvs, c);
    }
    // Must come after the layout, which may rasterise new glyphs, and before the draw, which would
    // otherwise sample texels not yet uploaded.
    if (syncAtlas) syncAtlas();
    p_.select(true);
    p_.bindTexture(atlas);
    p_.setSurface(Color::white(), Vec2(1), Vec2(0), false, t.bends);
    p_.setModel(model);
    p_.drawStream(stream_);
    ++drawCalls_;
}

// The order matters: collect, then the uniforms, then culling, then the steps that read the
// surviving items. Without a main camera the lists stay empty and both hashes are 0.
SceneRenderer::Hashes SceneRenderer::prepare(World& world, int width, int height) {
    opaque_.clear();
    blended_.clear();
    particles_.clear();
    texts_.clear();
    skyRenderer_ = nullptr;
    light_ = nullptr;
    width_ = width;
    height_ = height;
    camera_ = Camera::main();
    moving_ = {};
    if (!camera_) return {};
    const Vec3 camPos = camera_->transform().position();
    const Vec3 camFwd = camera_->transform().forward();
    // Only the choice of detail uses the scaled height (1000 at scale 0.75 gives 750); the
    // projection and the moving box stay in window pixels.
    const int drawnHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * renderScale_)));
    pixelsPerUnit_ = pixelsPerUnit(camera_->fieldOfView, drawnHeight);
    for (const auto& root : world.roots()) collect(*root, Mat4(1), camPos, camFwd, false);
    setupFrame(*camera_, width, height);
    // Whatever cannot reach the screen is not even sent.
    const size_t before = opaque_.size() + blended_.size();
    std::erase_if(opaque_, [&](const Item& i) { return outsideView(i); });
    std::erase_if(blended_, [&](const Item& i) { return outsideView(i); });
    culled_ = static_cast<int>(before - opaque_.size() - blended_.size());
    // Runs after culling, so only ground that can be in view shapes the outline. A value of -1
    // lets the sky reach the bottom edge.
    skyFloor_ = skyRenderer_ ? findSkyFloor() : -1;
    moving_ = findMovingBox();
    return hashFrame(*camera_);
}

// Particles add nothing here: they carry no decorative mark and are hashed into steady, so a
// change in them asks for a whole redraw.
PixelBox SceneRenderer::findMovingBox() const {
    const PixelBox window{0, 0, width_, height_};
    PixelBox box;
    for (const auto* list : {&opaque_, &blended_})
        for (const Item& i : *list)
            if (i.decorative) box = PixelBox::unite(box, screenBox(i));
    for (const auto& t : texts_)
        if (t.decorative) return window;
    return box;
}

PixelBox SceneRenderer::screenBox(const Item& item) const {
    const PixelBox window{0, 0, width_, height_};
    const bool bends = item.renderer->material->bends;
    // Bent as the shader bends it, with the view test's slack for the curve between corners;
    // a bent mesh longer than one of its slices may curve further.
    const Vec3 slack(bends ? CULL_MARGIN : 0);
    const Vec3 lo = item.renderer->mesh->boundsMin - slack,
               hi = item.renderer->mesh->boundsMax + slack;
    // The length is measured after the model's scale and includes the slack: at scale 1, a bent
    // mesh 29 deep counts as 31 and gets the whole window.
    if (bends && glm::length(Vec3(item.model * Vec4(0, 0, hi.z - lo.z, 0))) > CULL_SLICE)
        return window;
    const bend::Amounts amounts{frame_.bend.x, frame_.bend.y, frame_.bend.z};
    // Starts inside out, so the first corner sets both ends.
    Vec2 low(1e9f), high(-1e9f);
    for (int c = 0; c < 8; ++c) {
        Vec3 w = Vec3(item.model *
                      Vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1));
        if (bends) w += bend::offset(w, frame_.cameraPos, amounts);
        const Vec4 p = frame_.viewProj * Vec4(w, 1);
        // A corner at or behind the eye projects nowhere useful.
        constexpr float NEAR_W = 1e-4f;
        if (p.w <= NEAR_W) return window;
        const Vec2 ndc(p.x / p.w, p.y / p.w);
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    // Far beyond the window's edges a corner adds nothing (and must not overflow an int).
    low = glm::clamp(low, Vec2(-1), Vec2(1));
    high = glm::clamp(high, Vec2(-1), Vec2(1));
    const auto pixel = [](float ndc, int size) {
        return (ndc + 1) * 0.5f * static_cast<float>(size);
    };
    // Rounds outward so partly covered pixels count. In a window 800 wide, -0.5 to 0 projects to
    // 200 to 400 and becomes 198 to 402; the clamps below then trim whatever the margin pushed
    // past the window.
    PixelBox box{static_cast<int>(std::floor(pixel(low.x, width_))) - MOVING_MARGIN_PIXELS,
                 static_cast<int>(std::floor(pixel(low.y, height_))) - MOVING_MARGIN_PIXELS,
                 static_cast<int>(std::ceil(pixel(high.x, width_))) + MOVING_MARGIN_PIXELS,
                 static_cast<int>(std::ceil(pixel(high.y, height_))) + MOVING_MARGIN_PIXELS};
    box.x0 = std::clamp(box.x0, 0, width_);
    box.x1 = std::clamp(box.x1, 0, width_);
    box.y0 = std::clamp(box.y0, 0, height_);
    box.y1 = std::clamp(box.y1, 0, height_);
    return box;
}

// Only opaque ground is considered, since the sky would show through a blended floor.
float SceneRenderer::findSkyFloor() const {
    std::vector<GroundPiece> ground;
    for (const Item& i : opaque_) {
        if (!i.ground) continue;
        const Mesh& m = **i.mesh;
        ground.push_back({i.model, m.boundsMin, m.boundsMax, i.renderer->material->bends});
    }
    return gl::skyFloor(
        ground, {frame_.viewProj, frame_.cameraPos, {frame_.bend.x, frame_.bend.y, frame_.bend.z}});
}

// Whatever changes the picture must be fed in here, or a caller comparing hashes will take the new
// frame for the old one. Things under decorative motion differ only in where their matrix goes.
SceneRenderer::Hashes SceneRenderer::hashFrame(const Camera& cam) const {
    FrameHash h;
    h.add(frame_.viewProj);
    h.add(frame_.bend);
    h.add(frame_.lightDir);
    h.add(frame_.lightColor);
    h.add(frame_.ambient);
    h.add(frame_.fogColor);
    h.add(frame_.fog);
    h.add(frame_.screen);
    h.add(cam.background);
    auto material = [&](const Material& m) {
        h.add(m.color);
        h.add(m.mainTextureOffset);
        h.add(m.mainTextureScale);
        h.add(m.shading);
        h.add(m.bends);
        // Pictures and meshes are told apart by address and version, not content, so editing one
        // in place goes unnoticed unless its version changes.
        h.add(m.mainTexture.get());
        h.add(m.mainTexture ? m.mainTexture->version : 0);
    };
    // Where decorative things stand goes into a hash of its own, mixed in at the end.
    FrameHash placement;
    for (const auto* list : {&opaque_, &blended_})
        for (const Item& i : *list) {
            (i.decorative ? placement : h).add(i.model);
            // A decorative item's mesh and material still go into the steady hash: swapping either
            // counts as a real change, not as motion.
            h.add(i.mesh->get());
            h.add((*i.mesh)->version);
            material(*i.renderer->material);
        }
    if (skyRenderer_) material(*skyRenderer_->material);
    for (const auto& [fx, depth] : particles_) {
        h.add(fx->startColor);
        h.add(fx->endColor);
        h.add(fx->texture.get());
        // The raw particles include their age, so an effect that is running changes both hashes as
        // it ages.
        h.bytes(fx->particles.data(), fx->particles.size() * sizeof(ParticleEffect::Particle));
    }
    for (const auto& t : texts_) {
        (t.decorative ? placement : h).add(t.model);
        h.add(t.text->text);
        h.add(t.text->color);
        h.add(t.text->characterSize);
        h.add(t.text->fontSize);
        h.add(t.text->anchor);
        h.add(t.text->bends);
    }
    Hashes out;
    // Read before the placements are mixed in; this order is what separates steady from full.
    out.steady = h.value();
    h.add(placement.value());
    out.full = h.value();
    return out;
}

// Sorts the gathered lists in place and draws them, each pass setting the state the next one needs
// changed.
void SceneRenderer::submit(text::Fonts& fonts, GLuint atlas) {
    drawCalls_ = 0;
    // With a full-screen sky backdrop every pixel gets drawn: only depth needs clearing.
    // A backdrop cut at the ground's outline leaves the colour cleared to the haze, which
    // is what the sky looks like there anyway.
    const Color bg = camera_ ? camera_->background : Color::black();
    if (skyRenderer_ && skyFloor_ > -1)
        glClearColor(frame_.fogColor.x, frame_.fogColor.y, frame_.fogColor.z, 1);
    else
        glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the depth mask, so with writes still off the old depth would survive.
    glDepthMask(GL_TRUE);
    glClear(skyRenderer_ && camera_ && skyFloor_ <= -1 ? GL_DEPTH_BUFFER_BIT
                                                       : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just cleared to black, with no draw calls counted.
    if (!camera_) return;
    p_.begin(frame_);

    // Opaque front to back, so hidden pixels are rejected before shading.
    p_.opaque();
    p_.setMode(DrawMode::World);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Ground sorts last whatever its depth: a floor at 5 is drawn after a crate at 40. Within each
    // group the nearer goes first.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.ground != b.ground) return b.ground;
        return a.depth < b.depth;
    });
    for (const auto& item : opaque_) drawItem(item);
    drawSky(static_cast<float>(width_) / static_cast<float>(std::max(height_, 1)));

    // Blended things back to front, without writing depth.
    glDisable(GL_CULL_FACE);
    // drawSky leaves the backdrop mode set when there is a sky, so world mode has to be chosen
    // again.
    p_.setMode(DrawMode::World);
    std::sort(blended_.begin(), blended_.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
    const Vec3 black(0);
    for (const auto& item : blended_) {
        const bool additive = item.renderer->material->shading == Shading::Additive;
        p_.blended(additive);
        // Added light fades out with distance instead of turning into fog.
        p_.setFogColor(additive ? black : frame_.fogColor);
        drawItem(item);
    }
    // The last blended item may have been additive with black fog; particles and texts need
    // ordinary blending and the real fog colour.
    p_.blended(false);
    p_.setFogColor(frame_.fogColor);
    std::sort(particles_.begin(), particles_.end(),
              [](auto& a, auto& b) { return a.second > b.second; });
    // Sorting is between whole effects; particles within one are drawn in the order they are
    // stored.
    for (const auto& [fx, depth] : particles_) drawParticles(*fx);
    for (const auto& t : texts_) drawText3D(*t.text, t.model, fonts, atlas);
    glDepthMask(GL_TRUE);

    // Only frames that were drawn with a camera count towards the 600, not those merely prepared.
    if (++frames_ % 600 == 0) {
        meshes_.sweep();
        textures_.sweep();
    }
}

// Uses the same pipeline, texture cache and vertex stream as submit, so the two must not run at
// the same time.
void SceneRenderer::warmUp(int width, int height) {
    // A one-pixel scissor keeps the picture untouched while every pipeline gets built.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    // A local set of uniforms, so the one prepare stored in frame_ is left alone.
    FrameUniforms f;
    f.screen = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    p_.begin(f);
    p_.setModel(Mat4(1));
    p_.bindTexture(textures_.white());
    const Vec3 corners[4] = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}, {-1, 1, 0.5f}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    stream_.clear();
    pushQuad(stream_, corners, uvs, Vec4(1));
    // Each program is drawn three ways: opaque and blended in world mode, then blended in screen
    // mode.
    for (bool textured : {false, true}) {
        p_.select(textured);
        p_.setSurface(Color::white(), Vec2(1), Vec2(0), true, true);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        p_.opaque();
        p_.setMode(DrawMode::World);
        p_.drawStream(stream_);
        glDisable(GL_CULL_FACE);
        p_.blended(false);
        p_.drawStream(stream_);
        p_.setMode(DrawMode::Screen);
        p_.drawStream(stream_);
    }
    // Text: the glyph atlas's one-byte format makes a pipeline of its own.
    const unsigned char covered = 255;
    const GLuint coverage = createCoverageTexture(1, 1, &covered);
    // The loop ended on the textured program in screen mode, and this draw relies on both still
    // being set.
    p_.bindTexture(coverage);
    p_.drawStream(stream_);
    // Waits until GL has carried out the draws, so their cost falls here and not in the first real
    // frame.
    glFinish();
    glDisable(GL_SCISSOR_TEST);
    // Unbound before deletion, because GL may give the freed name to a later texture.
    p_.bindTexture(0);
    glDeleteTextures(1, &coverage);
}

}  // namespace eng::gl
