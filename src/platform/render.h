#pragma once
// What the renderer draws, as plain data: cameras, materials, mesh renderers, lights,
// particle effects and the world-bend controller. No drawing happens here.
#include <memory>
#include <vector>

#include "platform/object.h"
#include "platform/resources.h"

namespace eng {

// Sky: the renderer draws the first such material as the backdrop behind everything, filling
// the screen (its mesh and placement are ignored); mainTextureOffset scrolls the picture, and
// the distance fog takes the colour of the picture's horizon band.
enum class Shading { Lit, Unlit, Sky, Transparent, Additive };

struct Material {
    std::string name;
    Color color = Color::white();
    TexturePtr mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    Shading shading = Shading::Lit;
    // Curved by the world-bend controller; interface-like meshes (dashboards) opt out.
    bool bends = true;
};
using MaterialPtr = std::shared_ptr<Material>;
MaterialPtr makeMaterial(const std::string& name, const Color& color, TexturePtr tex = nullptr,
                         Shading shading = Shading::Lit);

class Camera : public PassiveComponent {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1500;
    Color background = Color::rgba8(120, 180, 230);
    int depth = 0;  // higher draws later
    // The enabled camera with the lowest depth, or null.
    static Camera* main();
    // Where a world point lands on a width x height screen, in pixels from the bottom-left
    // (the world bend left out); false for a point behind the camera.
    bool worldToScreen(const Vec3& world, int width, int height, Vec2& out) const;
};

class MeshRenderer : public PassiveComponent {
  public:
    MeshPtr mesh;
    MaterialPtr material;
};

enum class LightType { Directional };

class Light : public PassiveComponent {
  public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    static inline Color ambient = Color(0.45f, 0.45f, 0.5f, 1);
    static inline Color fogColor = Color::rgba8(170, 200, 230);
    static inline float fogStart = 250;
    static inline float fogEnd = 900;
};

// A simple emitter of billboard particles; shown/hidden through its object.
class ParticleEffect : public PassiveComponent {
  public:
    struct Particle {
        Vec3 position{0};
        Vec3 velocity{0};
        float age = 0;
        float life = 1;
        float size = 1;
    };
    float startSpeed = 1;
    float startSize = 0.5f;
    float startLifetime = 0.6f;
    float emissionRate = 30;   // particles per second while playing
    float spread = 0.4f;       // sideways scatter of the start direction
    Vec3 direction{0, 0, -1};  // local emission direction
    Vec3 gravity{0, 0, 0};
    Color startColor = Color::white();
    Color endColor = Color(1, 1, 1, 0);
    TexturePtr texture;
    bool loop = true;
    int maxParticles = 200;
    bool playOnAwake = true;
    std::vector<Particle> particles;  // world space

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    void emit(int count);
    // Held, the particles are drawn as they stand while the effect goes on out of sight, so
    // its draws from the random generator stay those of a running effect; let go, it shows
    // where it has got to.
    void hold(bool on);

    void Awake() override;
    // Engine side: age, move and emit particles.
    void simulate(float dt);

  private:
    // The particles that move: those drawn, or the ones out of sight while held.
    std::vector<Particle>& live() { return held_ ? unseen_ : particles; }

    bool playing_ = false;
    bool held_ = false;
    float emitDebt_ = 0;
    std::vector<Particle> unseen_;
};

// Marks an object (and what hangs under it) whose motion is only decoration, such as a
// turntable on a menu: while nothing else on screen changes, the renderer redraws it at a
// lower rate. Data only; the windowed backend reads it.
class DecorativeMotion : public PassiveComponent {};

// Curves the drawn world: `bendVertical` about the vertical axis bends the road left/right,
// `bendHorizontal` about the horizontal axis bends it down, both beyond `bendBias` ahead.
class WorldBendController : public PassiveComponent {
  public:
    float bendVertical = 0;
    float bendHorizontal = 0;
    float bendBias = 0;
    static WorldBendController* active();
};

}  // namespace eng
