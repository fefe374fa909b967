/*
 * Makes the race's short particle bursts and the flat shadows on the road. A burst is a template
 * whose object emits for a single frame and then destroys itself on a timer. A shadow is a child
 * quad of its carrier, with a GroundShadow component added.
 */
#include "scenes/race/effects.h"

#include "content/library.h"
#include "platform/tween.h"
#include "race/road_units.h"
#include "scenes/scene_kit.h"
#include "vehicles/ground_shadow.h"

namespace tr::race_scene {
namespace {

constexpr float BURST_SECONDS = 2;
constexpr float BURST_SPEED = 4;
// Shadows: a soft dark dot, a little larger than the footprint it darkens.
constexpr float SHADOW_ALPHA = 0.55f;
constexpr float SHADOW_SPREAD = 1.4f;

}  // namespace

eng::Template burstTemplate(const std::string& name, eng::Color color, int count) {
    // Colour and count are captured by value, so the template doesn't depend on the caller's
    // arguments staying alive.
    return eng::Template(name, [color, count](eng::GameObject& root) {
        auto& p = root.addComponent<eng::ParticleEffect>();
        p.startColor = color;
        // Only alpha goes to zero; keeping the same red, green and blue makes the particles fade
        // without darkening.
        p.endColor = eng::Color(color.r, color.g, color.b, 0);
        p.direction = eng::Vec3(0, 1, 0);
        p.spread = 1.0f;
        p.startSpeed = BURST_SPEED;
        p.loop = false;
        p.emissionRate = static_cast<float>(count) * FRAMES_PER_SECOND;  // `count` in one frame
        p.texture = content::particle();
        eng::Ref<eng::GameObject> self(root);
        // The tween's setter is empty: it serves purely as a two-second timer whose completion
        // destroys the burst's root.
        eng::Tweens::value(&root, 0, 1, BURST_SECONDS, [](float) {}).setOnComplete([self] {
            eng::destroy(self);
        });
    });
}

// A bike's 1.1 by 2.4 footprint gives a quad of 1.54 by 3.36. Length goes into the quad's y scale,
// which the turn about x lays along the road.
eng::GameObject& groundShadow(eng::GameObject& carrier, float width, float length) {
    eng::GameObject& shadow =
        scenes::meshChild(carrier, "Shadow", content::quad(),
                          eng::makeMaterial("shadow", eng::Color(0, 0, 0, SHADOW_ALPHA),
                                            content::shadowDot(), eng::Shading::Transparent),
                          eng::Vec3(0, GroundShadow::GROUND_LIFT, 0),
                          eng::Vec3(width * SHADOW_SPREAD, length * SHADOW_SPREAD, 1));
    // The quad faces -z; laid flat it faces the sky.
    shadow.transform.setLocalEulerAngles(eng::Vec3(90, 0, 0));
    shadow.addComponent<GroundShadow>();
    return shadow;
}

}  // namespace tr::race_scene
