/*
 * Builds materials, looks up the active camera and bend controller, projects world points to
 * pixels and advances particle effects. Both lookups scan the current world's components afresh on
 * each call, so their result follows whatever is enabled at that moment. In a particle step,
 * simulate() moves and prunes the old particles, then passes the number now due to emit(); both
 * work on the list live() picks, which hold() switches. Emission draws from the run's shared
 * generator, so a change in how many particles spawn shifts the later draws of the game.
 */
#include "platform/render.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/random.h"

namespace eng {

MaterialPtr makeMaterial(const std::string& name, const Color& color, TexturePtr tex,
                         Shading shading) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->mainTexture = std::move(tex);
    m->shading = shading;
    return m;
}

namespace {
template <class T>
T* firstLive(bool pickLowestDepth) {
    if (!Engine::exists()) return nullptr;
    T* best = nullptr;
    for (Component* c : Engine::current().world().components()) {
        auto* t = detail::componentAs<T>(c);
        if (!t || !t->isActiveAndEnabled()) continue;
        if constexpr (std::is_same_v<T, Camera>) {
            // On equal depth the camera met first in the component list stays chosen.
            if (pickLowestDepth && best && t->depth >= best->depth) continue;
        } else if (best) {
            continue;
        }
        best = t;
    }
    return best;
}
}  // namespace

bool Camera::worldToScreen(const Vec3& world, int width, int height, Vec2& out) const {
    if (width <= 0 || height <= 0) return false;
    const Transform& tr = transform();
    // The camera's frame is left-handed (x right, y up, z ahead).
    const Vec3 local = glm::inverse(tr.rotation()) * (world - tr.position());
    // Keeps the divisions by local.z below away from zero and from mirrored points behind the
    // camera; `out` is left untouched.
    if (local.z <= std::max(nearClip, 0.01f)) return false;
    // With a 90 degree view f is 1: on a 200 x 100 screen the local point (1, 1, 2) gives ndc
    // (0.25, 0.5), so pixel (125, 75).
    const float f = 1.0f / std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) / 2);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float ndcX = local.x * f / (aspect * local.z);
    const float ndcY = local.y * f / local.z;
    out = Vec2((ndcX + 1) / 2 * static_cast<float>(width),
               (ndcY + 1) / 2 * static_cast<float>(height));
    return true;
}

Camera* Camera::main() {
    return firstLive<Camera>(true);
}

WorldBendController* WorldBendController::active() {
    return firstLive<WorldBendController>(false);
}

void ParticleEffect::Awake() {
    if (playOnAwake) play();
}

void ParticleEffect::play() {
    playing_ = true;
}

void ParticleEffect::stop() {
    playing_ = false;
}

void ParticleEffect::emit(int count) {
    const Mat4 m = transform().worldMatrix();
    const Vec3 origin = Vec3(m * Vec4(0, 0, 0, 1));
    // The w of 0 leaves the object's position out of the direction; a zero direction falls back to
    // world up, as normalizing it would give NaN.
    const Vec3 dir =
        glm::length(direction) > 0 ? glm::normalize(Vec3(m * Vec4(direction, 0))) : Vec3(0, 1, 0);
    std::vector<Particle>& out = live();
    for (int i = 0; i < count && static_cast<int>(out.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin;
        const Vec3 scatter(Random::range(-spread, spread), Random::range(-spread, spread),
                           Random::range(-spread, spread));
        p.velocity = (dir + scatter) * startSpeed;
        p.life = startLifetime * Random::range(0.7f, 1.0f);
        p.size = startSize * Random::range(0.7f, 1.3f);
        out.push_back(p);
    }
}

void ParticleEffect::hold(bool on) {
    if (on == held_) return;
    held_ = on;
    if (on) {
        unseen_ = particles;
        return;
    }
    particles = std::move(unseen_);
    unseen_.clear();
}

void ParticleEffect::simulate(float dt) {
    std::vector<Particle>& moving = live();
    for (auto& p : moving) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, so their places under maxParticles are free for new
    // ones.
    std::erase_if(moving, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    // The fraction carries over between steps: at 30 per second and dt 0.02 the debt runs 0.6,
    // then 1.2, which emits one and keeps 0.2.
    emitDebt_ += emissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
    if (!loop && n > 0) playing_ = false;
}

}  // namespace eng
